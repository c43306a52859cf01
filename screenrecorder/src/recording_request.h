#pragma once

#include <QRect>
#include <QString>

#include "input_event.h"
#include "sound_request.h"
#include <functional>
#include <memory>

namespace tandrel {

class FrameSource;

// What one recording is asked to do.
struct RecordingRequest {
    QString path;          // the finished MP4
    QString display;       // X display name; empty means $DISPLAY
    quint32 windowId = 0;  // 0 records the whole screen, or the region
    QRect region;          // an area of the screen, in its pixels; empty: all of it
    int framesPerSecond = 30;
    SoundRequest sound;    // none unless asked for
    InputShown input;      // presses drawn into the frames (X11 only)
    // Where the frames come from when not from the X display (another layer's stream);
    // blocking, throws RecorderError.
    std::function<std::unique_ptr<FrameSource>()> openSource;
};

}  // namespace tandrel
