#pragma once

#include <QList>
#include <QString>

namespace tandrel {

// A microphone (an input of the sound server that is not the monitor of an output).
struct SoundSource {
    QString name;         // the server's name, what a recording asks for
    QString description;  // what the member reads
    bool isDefault = false;
};

// The sound server's microphones, the default one first. Blocking; throws RecorderError
// (SOUND_UNAVAILABLE) when the server cannot be reached.
QList<SoundSource> listSoundSources();

// JSON text: [{"name": text, "description": text, "isDefault": bool}, ...].
QString soundSourcesToJson(const QList<SoundSource>& sources);

}  // namespace tandrel
