#pragma once

#include <QString>
#include <QStringList>

#include "screenrecorder/recorder_messages.h"

namespace tandrel {

class StorageBox;

// The sound the member records with, kept in the box under "recordSound" as
// {"source": "microphone", "microphone": "<the sound server's name>"}. A missing or unreadable
// entry means no sound, as recordings had before; an empty microphone is the default one.
class RecordingSoundSettings {
  public:
    static constexpr const char* kBoxKey = "recordSound";
    // The recorder channel's names of the choices, in the order they are offered.
    static const QStringList& sources();
    static constexpr const char* kNone = recorder_sound::kNone;

    explicit RecordingSoundSettings(StorageBox& box);

    QString source() const;
    QString microphone() const;
    // An unknown source is stored as none.
    void save(const QString& source, const QString& microphone);

  private:
    StorageBox& box_;
};

}  // namespace tandrel
