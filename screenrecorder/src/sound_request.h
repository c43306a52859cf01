#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tandrel {

// Which sound a recording takes.
enum class SoundChoice { None, Microphone, Desktop, Both };

struct SoundRequest {
    SoundChoice choice = SoundChoice::None;
    QByteArray microphone;  // the server's source name; empty means its default source

    bool wantsMicrophone() const {
        return choice == SoundChoice::Microphone || choice == SoundChoice::Both;
    }
    bool wantsDesktop() const {
        return choice == SoundChoice::Desktop || choice == SoundChoice::Both;
    }
};

// The channel's names of the choices: "none", "microphone", "desktop", "both".
std::optional<SoundChoice> soundChoiceFromName(const QString& name);

}  // namespace tandrel
