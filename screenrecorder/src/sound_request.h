#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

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

// Reads a start's "sound" ("none" also when left out, as older callers do, "microphone",
// "desktop" or "both") and "soundDevice" (the microphone's source name; the default one when
// left out or empty) into `sound`. Answers what is wrong, if anything.
std::optional<QString> readSoundArguments(const QVariantMap& arguments, SoundRequest& sound);

}  // namespace tandrel
