#pragma once

#include <QImage>
#include <QWidget>

namespace tandrel {

class MediaPlayer;
class VideoSurface;

// The picture of a MediaPlayer: its video scaled to fit this widget, centred on black. Made for
// one player, which must outlive it or tell it first (the player does so when it goes).
class VideoOutput : public QWidget {
    Q_OBJECT
  public:
    enum class Renderer { Software, OpenGl };

    // The renderer for this machine, decided once: OpenGL where a graphics card runs it,
    // mpv's software renderer otherwise (no OpenGL, or OpenGL itself drawn by the processor,
    // which only adds work). The reason is logged.
    static Renderer preferredRenderer();

    explicit VideoOutput(MediaPlayer* player, QWidget* parent = nullptr);
    VideoOutput(MediaPlayer* player, Renderer renderer, QWidget* parent = nullptr);
    ~VideoOutput() override;

    Renderer renderer() const { return renderer_; }
    // False when no render context could be made for the player: the area stays black.
    bool isReady() const;
    // The last frame drawn, at this widget's pixel size; null before the first one.
    QImage grabFrame() const;

  private:
    void release();

    Renderer renderer_;
    VideoSurface* surface_ = nullptr;
};

}  // namespace tandrel
