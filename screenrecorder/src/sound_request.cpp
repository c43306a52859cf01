/*
 * Turns the sound arguments of a start into a SoundRequest, checking each value's type before
 * using it. A missing key leaves its field as the caller set it, and an empty result means
 * success, while a text says what was wrong.
 */
#include "sound_request.h"

#include <QVariant>
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

std::optional<SoundChoice> soundChoiceFromName(const QString& name) {
    if (name == QLatin1String(recorder_sound::kNone)) {
        return SoundChoice::None;
    }
    if (name == QLatin1String(recorder_sound::kMicrophone)) {
        return SoundChoice::Microphone;
    }
    if (name == QLatin1String(recorder_sound::kDesktop)) {
        return SoundChoice::Desktop;
    }
    if (name == QLatin1String(recorder_sound::kBoth)) {
        return SoundChoice::Both;
    }
    return std::nullopt;
}

std::optional<QString> readSoundArguments(const QVariantMap& arguments, SoundRequest& sound) {
    const QVariant choice = arguments.value(recorder_key::kSound);
    if (choice.isValid()) {
        // A value that is not a string ends like an unknown name, so the number 1 is refused
        // rather than converted to text.
        const std::optional<SoundChoice> chosen =
            choice.typeId() == QMetaType::QString ? soundChoiceFromName(choice.toString())
                                                  : std::nullopt;
        if (!chosen) {
            return QString("\"sound\" must be \"none\", \"microphone\", \"desktop\" or \"both\"");
        }
        // Stored before the device is looked at, so an error about the device can come back with
        // the choice already changed.
        sound.choice = *chosen;
    }
    const QVariant device = arguments.value(recorder_key::kSoundDevice);
    if (device.isValid()) {
        if (device.typeId() != QMetaType::QString) {
            return QString("\"soundDevice\" must be a text");
        }
        sound.microphone = device.toString().toUtf8();
    }
    return std::nullopt;
}

}  // namespace tandrel
