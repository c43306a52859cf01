#pragma once

#include <QString>

namespace tandrel {

// What one recording is asked to do.
struct RecordingRequest {
    QString path;          // the finished MP4
    QString display;       // X display name; empty means $DISPLAY
    quint32 windowId = 0;  // 0 records the whole screen
    int framesPerSecond = 30;
};

}  // namespace tandrel
