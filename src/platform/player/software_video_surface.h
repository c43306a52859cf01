#pragma once

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "platform/player/mpv_render_context.h"
#include "platform/player/video_surface.h"

namespace tandrel {

class MediaPlayer;

// Draws the player's frames with mpv's software renderer: mpv scales each frame, letterboxed on
// black, straight into an image of this widget's pixel size, which is then painted as it is.
class SoftwareVideoSurface : public QWidget, public VideoSurface {
    Q_OBJECT
  public:
    explicit SoftwareVideoSurface(MediaPlayer* player, QWidget* parent = nullptr);
    ~SoftwareVideoSurface() override;

    bool isReady() const override { return context_ && context_->isValid(); }
    QImage frame() override { return drawn_ ? frame_.copy() : QImage(); }
    void release() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void renderFrame(bool onlyIfNew);
    void ensureBuffer(const QSize& pixels);

    std::unique_ptr<MpvRenderContext> context_;
    struct FreeAligned {
        void operator()(uchar* data) const { std::free(data); }
    };
    std::unique_ptr<uchar, FreeAligned> buffer_;
    QImage frame_;
    bool drawn_ = false;
};

}  // namespace tandrel
