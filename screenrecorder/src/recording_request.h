#pragma once

#include <QString>

#include "sound_request.h"

namespace tandrel {

// What one recording is asked to do.
struct RecordingRequest {
    QString path;          // the finished MP4
    QString display;       // X display name; empty means $DISPLAY
    quint32 windowId = 0;  // 0 records the whole screen
    int framesPerSecond = 30;
    SoundRequest sound;    // none unless asked for
};

}  // namespace tandrel
