#pragma once

#include <QOpenGLWidget>
#include <memory>

#include "platform/player/mpv_render_context.h"
#include "platform/player/video_surface.h"

namespace tandrel {

class MediaPlayer;

// Draws the player's frames with mpv's OpenGL renderer into this widget's framebuffer: scaling
// and colour conversion run on the graphics card.
class GlVideoSurface : public QOpenGLWidget, public VideoSurface {
    Q_OBJECT
  public:
    explicit GlVideoSurface(MediaPlayer* player, QWidget* parent = nullptr);
    ~GlVideoSurface() override;

    bool isReady() const override { return context_ && context_->isValid(); }
    QImage frame() override;
    void release() override;

  protected:
    void initializeGL() override;
    void paintGL() override;

  private:
    MediaPlayer* player_;
    std::unique_ptr<MpvRenderContext> context_;
    bool released_ = false;
    bool drawn_ = false;
};

}  // namespace tandrel
