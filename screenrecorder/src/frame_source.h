#pragma once

#include "av_handles.h"

namespace tandrel {

// Pictures of what is recorded, one per frame time, tightly packed in pixelFormat(), with a
// pts counting timeBase() units of a monotonic clock. X11 grabs them; on Wayland they come
// from a PipeWire stream of the desktop portal.
class FrameSource {
  public:
    virtual ~FrameSource() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual AVPixelFormat pixelFormat() const = 0;
    virtual AVRational timeBase() const = 0;

    // Waits for the next frame time and fills the packet; false once the source is gone (the
    // window closed, the display or the stream went away).
    virtual bool read(AVPacket* packet) = 0;

    // The recording goes on after a pause: the next read() is paced from now. Throws
    // RecorderError when the source cannot go on.
    virtual void resumed() {}

    // Names the picture of the last read(): the same number again means the same picture, so
    // its conversion can be kept. -1 when the source cannot tell (every picture is then new).
    virtual int64_t pictureId() const { return -1; }

    // The size of the picture of the last read(): a stream may change it while it runs (a
    // window resized); width() and height() stay those of the first picture.
    virtual int pictureWidth() const { return width(); }
    virtual int pictureHeight() const { return height(); }
};

}  // namespace tandrel
