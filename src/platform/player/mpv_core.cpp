#include "platform/player/mpv_core.h"

#include "libload/mpv_api.h"

#include <QByteArray>
#include <clocale>
#include <vector>

namespace tandrel {

namespace {

// What an embedded preview must never pick up from the machine: the user's mpv configuration and
// scripts, a window of mpv's own, key bindings, the on-screen controller, or a web helper run on
// a path. Video goes only to the render context of our output.
constexpr std::pair<const char*, const char*> kOptions[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"terminal", "no"},
    {"vo", "libmpv"},
    // A clip that ends, or a seek past its end, stays on its last frame, paused.
    {"keep-open", "yes"},
    {"idle", "yes"},
    // Frames are handed over at their display time, so rendering never waits on this thread.
    {"video-timing-offset", "0"},
    // The preview scales in software: the fast, plain filters (as a low filter quality asks).
    {"sws-fast", "yes"},
    {"sws-scaler", "fast-bilinear"},
    {"zimg-scaler", "bilinear"},
    {"audio-display", "no"},
};

}  // namespace

void MpvCore::Destroy::operator()(mpv_handle* handle) const {
    mpv().mpv_set_wakeup_callback(handle, nullptr, nullptr);
    mpv().mpv_terminate_destroy(handle);
}

MpvCore::MpvCore() {
    // libmpv parses numbers with the C library: it refuses to start under a locale whose decimal
    // point is not ".".
    std::setlocale(LC_NUMERIC, "C");
    if (loadMpv(&error_) == nullptr) {
        return;
    }
    mpv_handle* handle = mpv().mpv_create();
    if (handle == nullptr) {
        error_ = QStringLiteral("the media player could not be created");
        return;
    }
    handle_.reset(handle);
    for (const auto& [name, value] : kOptions) {
        mpv().mpv_set_option_string(handle, name, value);
    }
    const int status = mpv().mpv_initialize(handle);
    if (status < 0) {
        error_ = QString::fromUtf8(mpv().mpv_error_string(status));
        handle_.reset();
    }
}

int MpvCore::command(const QStringList& arguments) {
    if (!isValid()) {
        return MPV_ERROR_UNINITIALIZED;
    }
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size());
    std::vector<const char*> argv;
    for (const QString& argument : arguments) {
        storage.push_back(argument.toUtf8());
        argv.push_back(storage.back().constData());
    }
    argv.push_back(nullptr);
    return mpv().mpv_command_async(handle(), 0, argv.data());
}

int MpvCore::setFlag(const char* name, bool value) {
    if (!isValid()) {
        return MPV_ERROR_UNINITIALIZED;
    }
    int flag = value ? 1 : 0;
    return mpv().mpv_set_property_async(handle(), 0, name, MPV_FORMAT_FLAG, &flag);
}

int MpvCore::setString(const char* name, const QString& value) {
    if (!isValid()) {
        return MPV_ERROR_UNINITIALIZED;
    }
    const QByteArray utf8 = value.toUtf8();
    return mpv().mpv_set_property_string(handle(), name, utf8.constData());
}

bool MpvCore::flag(const char* name, bool fallback) const {
    if (!isValid()) {
        return fallback;
    }
    int value = 0;
    return mpv().mpv_get_property(handle(), name, MPV_FORMAT_FLAG, &value) >= 0 ? value != 0 : fallback;
}

double MpvCore::number(const char* name, double fallback) const {
    if (!isValid()) {
        return fallback;
    }
    double value = 0;
    return mpv().mpv_get_property(handle(), name, MPV_FORMAT_DOUBLE, &value) >= 0 ? value : fallback;
}

qint64 MpvCore::integer(const char* name, qint64 fallback) const {
    if (!isValid()) {
        return fallback;
    }
    int64_t value = 0;
    return mpv().mpv_get_property(handle(), name, MPV_FORMAT_INT64, &value) >= 0 ? value : fallback;
}

QString MpvCore::string(const char* name) const {
    if (!isValid()) {
        return {};
    }
    char* value = mpv().mpv_get_property_string(handle(), name);
    if (value == nullptr) {
        return {};
    }
    const QString text = QString::fromUtf8(value);
    mpv().mpv_free(value);
    return text;
}

void MpvCore::observe(const char* name, mpv_format format) {
    if (!isValid()) {
        return;
    }
    mpv().mpv_observe_property(handle(), 0, name, format);
}

}  // namespace tandrel
