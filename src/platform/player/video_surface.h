#pragma once

#include <QImage>

namespace tandrel {

// What a VideoOutput asks of the widget that draws the frames, whichever renderer it uses.
class VideoSurface {
  public:
    virtual ~VideoSurface() = default;
    // False when no render context could be made: the area stays black.
    virtual bool isReady() const = 0;
    // The last frame drawn, at the surface's pixel size; null before the first one.
    virtual QImage frame() = 0;
    // Lets go of the render context (before the player's core goes); black from then on.
    virtual void release() = 0;
};

}  // namespace tandrel
