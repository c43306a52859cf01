#pragma once

#include "platform/capture/capture_overlay.h"

namespace tandrel {

// The frozen desktop with a rubber band: press, drag and release to take the area between.
class RegionPickerOverlay : public CaptureOverlay {
    Q_OBJECT

  public:
    RegionPickerOverlay(const QImage& image, const QRect& desktop);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void decorate(QPainter& painter) override;

  private:
    QRect selection() const;
    void moveEnd(const QPoint& end);

    bool dragging_ = false;
    QPoint anchor_;  // in the image's pixels
    QPoint end_;
};

}  // namespace tandrel
