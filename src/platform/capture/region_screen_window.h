#pragma once

#include <QList>
#include <QPointF>

#include "platform/capture/capture_overlay.h"
#include "platform/capture/region_selection.h"

namespace tandrel {

// One monitor's part of the region overlay: its frozen picture, dimmed outside the selection,
// with the selection's handles and size, a magnifier with the colour under the pointer, and the
// window under the pointer outlined while nothing is selected. A drag selects, a click on an
// outlined window takes its rectangle, Enter or a double click accepts, Esc or a right click
// cancels. Keys reach the overlay that owns this window, which hands them to the monitor whose
// selection they concern (typeKey).
class RegionScreenWindow : public CaptureOverlay {
    Q_OBJECT

  public:
    // windows: the shown windows in the image's pixels, topmost first (may be empty).
    RegionScreenWindow(const QImage& image, const QRect& geometry, const QList<QRect>& windows);

    QRect selection() const { return selection_.rect(); }
    void clearSelection();
    // Enter accepts, Esc cancels, arrows move the selection by a pixel, Shift+arrows resize it.
    void typeKey(int key, Qt::KeyboardModifiers modifiers);

  signals:
    // The member pressed on this monitor: selections elsewhere go.
    void pressed();
    void keyTyped(int key, Qt::KeyboardModifiers modifiers);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void decorate(QPainter& painter) override;

  private:
    QRect windowAt(const QPoint& point) const;
    void pointTo(const QPointF& position);
    void accept();
    void drawSelection(QPainter& painter, const QRect& area) const;
    void drawMagnifier(QPainter& painter) const;

    QList<QRect> windows_;
    RegionSelection selection_;
    QRect hovered_;
    QPointF pointer_{-1, -1};  // logical, inside the window; negative when elsewhere
};

}  // namespace tandrel
