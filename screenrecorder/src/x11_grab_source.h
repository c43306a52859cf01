#pragma once

#include <QRect>
#include <QString>

#include <memory>

#include "frame_source.h"

namespace tandrel {

class RegionWatch;

// Frames of the X screen, of one window or of an area of the screen, paced at a fixed rate by
// FFmpeg's x11grab device.
class X11GrabSource : public FrameSource {
  public:
    // Opens the device; throws RecorderError when the display, the window or the device fails,
    // or the area does not lie on the screen. An empty region with no window: the whole screen.
    X11GrabSource(const QString& display, quint32 windowId, const QRect& region,
                  int framesPerSecond);
    ~X11GrabSource() override;

    int width() const override;
    int height() const override;
    AVPixelFormat pixelFormat() const override;
    AVRational timeBase() const override;

    // Waits for the next frame time and grabs one picture; its pts counts timeBase() units of
    // a monotonic clock.
    // Returns false once the source is gone (the window closed, the display went away).
    // An area whose monitor went away is gone as well.
    bool read(AVPacket* packet) override;
    void resumed() override;

  private:
    void open();
    static void checkWindow(const QByteArray& display, quint32 windowId);
    static void checkRegion(const QByteArray& display, const QRect& region);

    QByteArray display_;
    quint32 windowId_;
    QRect region_;
    int framesPerSecond_;
    av::InputContextPtr context_;
    std::unique_ptr<RegionWatch> watch_;
    int readsSinceWatch_ = 0;
};

}  // namespace tandrel
