#pragma once

#include <QAbstractSlider>

namespace tandrel {

class SeekSlider;

// One end of the part of a recording to keep: a bracket over the seek bar's track, at a time
// in milliseconds. The mouse drags it along the track; keys and assistive tools move it as any
// slider (arrows by a tenth of a second, Page Up and Down by a second).
class TrimHandle : public QAbstractSlider {
    Q_OBJECT
  public:
    enum class Side { Start, End };

    TrimHandle(Side side, SeekSlider* track);

    Side side() const { return side_; }
    // Moves over the track to where its time is.
    void place();
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void dragTo(const QPointF& position);

    Side side_;
    SeekSlider* track_;
    bool dragging_ = false;
};

}  // namespace tandrel
