/*
 * Stores the sound choice for recordings as one JSON object in the storage box and reads it back.
 * Both getters use one helper that asks the box on each call, so this class caches nothing. The
 * source is checked against the fixed list when saved and again when read, while the microphone
 * name passes through unchecked.
 */
#include "app/data/local/recording_sound_settings.h"

#include "platform/storage_box.h"
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

namespace {

QString textOf(const StorageBox& box, const char* field) {
    const auto stored = box.read(QString::fromLatin1(RecordingSoundSettings::kBoxKey));
    // The contains test has to come before the indexing, because operator[] on a const Json must
    // not be given a missing key.
    if (!stored || !stored->is_object() || !stored->contains(field) ||
        !(*stored)[field].is_string()) {
        return {};
    }
    return QString::fromStdString((*stored)[field].get<std::string>());
}

}  // namespace

const QStringList& RecordingSoundSettings::sources() {
    static const QStringList names{QString::fromLatin1(kNone),
                                   QString::fromLatin1(recorder_sound::kMicrophone),
                                   QString::fromLatin1(recorder_sound::kDesktop),
                                   QString::fromLatin1(recorder_sound::kBoth)};
    return names;
}

RecordingSoundSettings::RecordingSoundSettings(StorageBox& box) : box_(box) {}

QString RecordingSoundSettings::source() const {
    const QString stored = textOf(box_, "source");
    // An absent entry arrives here as an empty string, so it takes the same fallback as an
    // unlisted name.
    return sources().contains(stored) ? stored : QString::fromLatin1(kNone);
}

QString RecordingSoundSettings::microphone() const {
    return textOf(box_, "microphone");
}

void RecordingSoundSettings::save(const QString& source, const QString& microphone) {
    const QString known = sources().contains(source) ? source : QString::fromLatin1(kNone);
    // Both fields are written together, so the microphone name is kept even when the source is
    // none.
    box_.write(QString::fromLatin1(kBoxKey),
               Json{{"source", known.toStdString()}, {"microphone", microphone.toStdString()}});
}

}  // namespace tandrel
