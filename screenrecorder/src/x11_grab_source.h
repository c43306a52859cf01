#pragma once

#include <QString>

#include "frame_source.h"

namespace tandrel {

// Frames of the X screen, or of one window, paced at a fixed rate by FFmpeg's x11grab device.
class X11GrabSource : public FrameSource {
  public:
    // Opens the device; throws RecorderError when the display, the window or the device fails.
    X11GrabSource(const QString& display, quint32 windowId, int framesPerSecond);

    int width() const override;
    int height() const override;
    AVPixelFormat pixelFormat() const override;
    AVRational timeBase() const override;

    // Waits for the next frame time and grabs one picture; its pts counts timeBase() units of
    // a monotonic clock.
    // Returns false once the source is gone (the window closed, the display went away).
    bool read(AVPacket* packet) override;

  private:
    static void checkWindow(const QByteArray& display, quint32 windowId);

    av::InputContextPtr context_;
};

}  // namespace tandrel
