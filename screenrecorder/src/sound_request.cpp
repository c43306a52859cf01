#include "sound_request.h"

#include <QVariant>

namespace tandrel {

std::optional<SoundChoice> soundChoiceFromName(const QString& name) {
    if (name == u"none") {
        return SoundChoice::None;
    }
    if (name == u"microphone") {
        return SoundChoice::Microphone;
    }
    if (name == u"desktop") {
        return SoundChoice::Desktop;
    }
    if (name == u"both") {
        return SoundChoice::Both;
    }
    return std::nullopt;
}

std::optional<QString> readSoundArguments(const QVariantMap& arguments, SoundRequest& sound) {
    const QVariant choice = arguments.value("sound");
    if (choice.isValid()) {
        const std::optional<SoundChoice> chosen =
            choice.typeId() == QMetaType::QString ? soundChoiceFromName(choice.toString())
                                                  : std::nullopt;
        if (!chosen) {
            return QString("\"sound\" must be \"none\", \"microphone\", \"desktop\" or \"both\"");
        }
        sound.choice = *chosen;
    }
    const QVariant device = arguments.value("soundDevice");
    if (device.isValid()) {
        if (device.typeId() != QMetaType::QString) {
            return QString("\"soundDevice\" must be a text");
        }
        sound.microphone = device.toString().toUtf8();
    }
    return std::nullopt;
}

}  // namespace tandrel
