#pragma once

#include <QList>

#include "platform/capture/capture_overlay.h"

namespace tandrel {

// The frozen desktop with the window under the cursor outlined; a click takes that window.
class WindowPickerOverlay : public CaptureOverlay {
    Q_OBJECT

  public:
    // windows: the shown windows, topmost first, in the image's pixels.
    WindowPickerOverlay(const QImage& image, const QRect& desktop, const QList<QRect>& windows);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void decorate(QPainter& painter) override;

  private:
    QRect windowAt(const QPoint& point) const;

    QList<QRect> windows_;
    QRect hovered_;
};

}  // namespace tandrel
