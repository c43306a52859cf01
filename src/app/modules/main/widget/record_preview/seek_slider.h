#pragma once

#include <QSlider>

namespace tandrel {

// The seek bar's track, 0 to the duration in milliseconds. The mouse grabs the handle anywhere
// on the track and reports times finer than a millisecond; keys and assistive tools move it in
// whole steps as any slider.
class SeekSlider : public QSlider {
    Q_OBJECT
  public:
    explicit SeekSlider(QWidget* parent = nullptr);

    // The time in milliseconds under the x coordinate, clamped to the track.
    double timeAt(double x) const;
    // The x coordinate of the handle's centre at a time, clamped to the track.
    double pixelAt(double milliseconds) const;
    bool isDragging() const { return dragging_; }

  signals:
    void dragMoved(double milliseconds);
    void dragEnded(double milliseconds);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The x range the handle's centre travels.
    std::pair<double, double> track() const;

    bool dragging_ = false;
};

}  // namespace tandrel
