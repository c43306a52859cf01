#include "sound_request.h"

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

}  // namespace tandrel
