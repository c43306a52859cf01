/*
 * Turns calls into requests to one mpv core and keeps a cached copy of what mpv reports back. A
 * wakeup from mpv queues drainEvents, which hands property changes to applyProperty and file
 * events to fileLoaded or fileEnded. The cached state changes only there, so play, pause and seek
 * take effect in it later, when mpv confirms them. A failed open, found here or reported by mpv,
 * ends in fail, which stores the text and emits errorOccurred.
 */
#include "platform/player/media_player.h"

#include "libload/mpv_api.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

// Rounds to the nearest microsecond: 1.2345678 s gives 1234568. NaN, infinities and negative times
// give 0.
qint64 toMicroseconds(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds * 1e6)) : 0;
}

QString plainError(int code) {
    switch (code) {
    case MPV_ERROR_UNKNOWN_FORMAT:
        return QStringLiteral("the file is not a video or is damaged");
    case MPV_ERROR_LOADING_FAILED:
        return QStringLiteral("the file could not be read");
    case MPV_ERROR_NOTHING_TO_PLAY:
        return QStringLiteral("the file holds nothing to play");
    default:
        return QString::fromUtf8(mpv().mpv_error_string(code));
    }
}

}  // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {
    if (!core_.isValid()) {
        // Nobody can be connected to a signal yet, so the text waits in error_ until open reports
        // it.
        error_ = core_.errorString();
        return;
    }
    // mpv sends each observed property once with its present value, which fills the state without
    // a separate read. The formats must match the casts in applyProperty: int for FLAG, double for
    // DOUBLE, int64_t for INT64.
    core_.observe("pause", MPV_FORMAT_FLAG);
    core_.observe("idle-active", MPV_FORMAT_FLAG);
    core_.observe("eof-reached", MPV_FORMAT_FLAG);
    core_.observe("time-pos", MPV_FORMAT_DOUBLE);
    core_.observe("duration", MPV_FORMAT_DOUBLE);
    core_.observe("width", MPV_FORMAT_INT64);
    core_.observe("height", MPV_FORMAT_INT64);
    // Called on one of mpv's threads: only a queued call may leave it. Queued calls to a player
    // that is gone are dropped with it, and the core stops calling before it is destroyed.
    mpv().mpv_set_wakeup_callback(
        core_.handle(),
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MediaPlayer*>(self), &MediaPlayer::drainEvents,
                                      Qt::QueuedConnection);
        },
        this);
}

MediaPlayer::~MediaPlayer() {
    // Members outlive the destructor body, so core_ still exists while directly connected outputs
    // free their render contexts.
    emit closing();
}

void MediaPlayer::open(const QString& path) {
    if (!core_.isValid()) {
        fail(error_);
        return;
    }
    error_.clear();
    hasVideo_ = false;
    // Only a regular file: mpv would read a folder as a playlist of what it holds.
    const QFileInfo info(path);
    // An empty path does not exist to QFileInfo and gets that message.
    if (path.isEmpty() || !info.isFile()) {
        // Without this the previous file would play on after a failed open.
        core_.command({QStringLiteral("stop")});
        const QString message = info.exists() ? QStringLiteral("the path is not a file")
                                              : QStringLiteral("the file does not exist");
        // Queued, so open returns before errorOccurred is emitted. The message is captured by
        // value because the local is gone by then.
        QMetaObject::invokeMethod(this, [this, message] { fail(message); }, Qt::QueuedConnection);
        return;
    }
    // An absolute path is always a local file to mpv, never a URL, a protocol or an option.
    const QString file = info.absoluteFilePath();
    // mpv's pause flag carries over from one file to the next, and keep-open sets it at the end of
    // a file.
    core_.setFlag("pause", false);
    core_.command({QStringLiteral("loadfile"), file, QStringLiteral("replace")});
}

void MediaPlayer::play() {
    // At the last frame, play means from the start. A seek to the end lands on the last frame
    // without reaching the end of file, and the flag's change may not have arrived yet.
    constexpr qint64 kLastFrameSlack = 100'000;
    // With a duration of 10,000,000, a position from 9,900,000 on counts as the end. A duration of
    // 0 means unknown and is left out, or position 0 would pass too.
    const bool atEnd = state_.endReached || (core_.isValid() && core_.flag("eof-reached")) ||
                       (state_.duration > 0 && state_.position >= state_.duration - kLastFrameSlack);
    if (atEnd) {
        seek(0);
    }
    core_.setFlag("pause", false);
}

void MediaPlayer::pause() {
    core_.setFlag("pause", true);
}

void MediaPlayer::playOrPause() {
    if (state_.playing) {
        pause();
    } else {
        play();
    }
}

void MediaPlayer::setVolume(int percent) {
    volume_ = std::clamp(percent, 0, 100);
    core_.setString("volume", QString::number(volume_));
}

void MediaPlayer::setMuted(bool muted) {
    muted_ = muted;
    core_.setFlag("mute", muted);
}

void MediaPlayer::seek(qint64 position, SeekMode mode) {
    if (!core_.isValid()) {
        return;
    }
    qint64 target = std::max<qint64>(position, 0);
    // While the duration is unknown (0), clamping to it would turn every seek into a jump to the
    // start.
    if (state_.duration > 0) {
        target = std::min(target, state_.duration);
    }
    const QString flags = mode == SeekMode::Exact ? QStringLiteral("absolute+exact")
                                                  : QStringLiteral("absolute+keyframes");
    // mpv takes seconds: 1,500,000 is sent as "1.500000". Six decimals keep the full microsecond.
    core_.command({QStringLiteral("seek"), QString::number(double(target) / 1e6, 'f', 6), flags});
}

qint64 MediaPlayer::droppedFrames() const {
    if (!core_.isValid()) {
        return 0;
    }
    return core_.integer("frame-drop-count") + core_.integer("decoder-frame-drop-count");
}

void MediaPlayer::drainEvents() {
    if (!core_.isValid()) {
        return;
    }
    // A slot may delete the player during a handler. The loop then stops before touching members,
    // and the handlers must keep emitting as their last step for this to hold.
    QPointer<MediaPlayer> self(this);
    while (self) {
        // A timeout of 0 returns at once. One wakeup can stand for several events, so the loop
        // runs until MPV_EVENT_NONE. An event's data is valid only until the next mpv_wait_event
        // call.
        const mpv_event* event = mpv().mpv_wait_event(core_.handle(), 0);
        switch (event->event_id) {
        case MPV_EVENT_NONE:
            return;
        case MPV_EVENT_PROPERTY_CHANGE:
            applyProperty(*static_cast<const mpv_event_property*>(event->data));
            break;
        case MPV_EVENT_FILE_LOADED:
            fileLoaded();
            break;
        case MPV_EVENT_END_FILE:
            fileEnded(*static_cast<const mpv_event_end_file*>(event->data));
            break;
        default:
            break;
        }
    }
}

void MediaPlayer::applyProperty(const mpv_event_property& property) {
    const QByteArray name(property.name);
    // mpv sends no data for a property that is unavailable; the readers below then give false or
    // 0.
    const bool present = property.data != nullptr;
    const auto flagValue = [&] { return present && *static_cast<const int*>(property.data) != 0; };
    const auto numberValue = [&] { return present ? *static_cast<const double*>(property.data) : 0.0; };
    const auto integerValue = [&] { return present ? *static_cast<const int64_t*>(property.data) : 0; };

    if (name == "pause" || name == "idle-active") {
        (name == "pause" ? paused_ : idle_) = flagValue();
        // Both flags start true, so an unpause alone changes nothing; playingChanged(true) comes
        // once idle-active has turned false as well.
        const bool playing = !paused_ && !idle_;
        if (playing != state_.playing) {
            state_.playing = playing;
            emit playingChanged(playing);
        }
    } else if (name == "eof-reached") {
        const bool reached = flagValue();
        if (reached != state_.endReached) {
            state_.endReached = reached;
            // Only the change to true is signalled; leaving the end just updates the state.
            if (reached) {
                emit endOfFile();
            }
        }
    } else if (name == "time-pos") {
        if (!present) {
            return;  // between files and while seeking: keep the last position shown
        }
        const qint64 position = toMicroseconds(numberValue());
        if (position != state_.position) {
            state_.position = position;
            emit positionChanged(position);
        }
    } else if (name == "duration") {
        // Unlike time-pos, a missing duration is stored, as the 0 that play and seek read as
        // unknown.
        const qint64 duration = toMicroseconds(numberValue());
        if (duration != state_.duration) {
            state_.duration = duration;
            emit durationChanged(duration);
        }
    } else if (name == "width" || name == "height") {
        // Each dimension arrives in its own event, so going from 640x360 to 1280x720 can signal
        // 1280x360 in between.
        QSize size = state_.videoSize;
        (name == "width" ? size.rwidth() : size.rheight()) = int(integerValue());
        if (size != state_.videoSize) {
            state_.videoSize = size;
            emit videoSizeChanged(size);
        }
    }
}

void MediaPlayer::fileLoaded() {
    // An id of -1 stands for no selected video track. Set before loaded is emitted, so slots can
    // rely on hasVideo().
    hasVideo_ = core_.integer("current-tracks/video/id", -1) >= 0 &&
                !core_.flag("current-tracks/video/image");
    emit loaded();
}

void MediaPlayer::fileEnded(const mpv_event_end_file& end) {
    // Normal ends, stops and replacement by another file also arrive here, and are not failures.
    if (end.reason == MPV_END_FILE_REASON_ERROR) {
        fail(plainError(end.error));
    }
}

void MediaPlayer::fail(const QString& message) {
    error_ = message;
    emit errorOccurred(message);
}

}  // namespace tandrel
