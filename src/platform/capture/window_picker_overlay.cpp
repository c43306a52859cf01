/*
 * Lets the user pick one of a list of window rectangles on a frozen desktop image. Moving the
 * mouse looks up the rectangle under it and keeps it in hovered_, which decorate then leaves
 * undimmed and outlines; a left click looks the position up afresh and passes the result to
 * choose.
 */
#include "platform/capture/window_picker_overlay.h"

#include <QMouseEvent>
#include <QPainter>

namespace tandrel {

WindowPickerOverlay::WindowPickerOverlay(const QImage& image, const QRect& desktop,
                                         const QList<QRect>& windows)
    : CaptureOverlay(image, desktop), windows_(windows) {
    setObjectName("windowPickerOverlay");
    // Without tracking, Qt sends moves only while a button is held, and hovering would not
    // highlight anything.
    setMouseTracking(true);
}

QRect WindowPickerOverlay::windowAt(const QPoint& point) const {
    // The list runs from topmost down, so where windows overlap the first hit is the visible one.
    for (const QRect& window : windows_) {
        if (window.contains(point)) {
            return window;
        }
    }
    return {};
}

void WindowPickerOverlay::mouseMoveEvent(QMouseEvent* event) {
    const QRect window = windowAt(toImage(event->position()));
    if (window != hovered_) {
        // Both the old and the new place need a repaint: one to lose its outline, the other to
        // gain it.
        updateAround(hovered_);
        hovered_ = window;
        updateAround(hovered_);
    }
}

void WindowPickerOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The desktop behind every window is not a window: keep waiting for one.
    const QRect window = windowAt(toImage(event->position()));
    if (!window.isEmpty()) {
        choose(window);
    }
}

void WindowPickerOverlay::decorate(QPainter& painter) {
    dimAround(painter, hovered_);
    if (!hovered_.isEmpty()) {
        painter.setPen(QPen(kAccent, 3));
        painter.setBrush(Qt::NoBrush);
        // Half the pen's width inwards, so the 3 wide stroke covers 0 to 3 inside the edge and
        // none of it falls outside the window.
        painter.drawRect(toLogical(hovered_).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

}  // namespace tandrel
