/*
 * Lets the member drag out a rectangle over one frozen picture. The mouse handlers turn positions
 * into image pixels and keep an anchor and an end; the selection is worked out from these two each
 * time, and exists only while a drag lasts.
 */
#include "platform/capture/region_picker_overlay.h"

#include <QMouseEvent>
#include <QPainter>

namespace tandrel {

RegionPickerOverlay::RegionPickerOverlay(const QImage& image, const QRect& desktop)
    : CaptureOverlay(image, desktop) {
    setObjectName("regionPickerOverlay");
}

QRect RegionPickerOverlay::selection() const {
    if (!dragging_) {
        return {};
    }
    // Sorting the corners allows a drag in any direction. The far corner is exclusive: from (30,
    // 25) to (10, 10) gives 20 × 15, and no movement gives an empty area.
    const QPoint topLeft(qMin(anchor_.x(), end_.x()), qMin(anchor_.y(), end_.y()));
    const QPoint bottomRight(qMax(anchor_.x(), end_.x()), qMax(anchor_.y(), end_.y()));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())) &
           image().rect();
}

// Repaints around the old area as well as the new one, or a shrinking selection would leave its
// former outline behind.
void RegionPickerOverlay::moveEnd(const QPoint& end) {
    updateAround(selection());
    end_ = end;
    updateAround(selection());
}

void RegionPickerOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = true;
    anchor_ = toImage(event->position());
    moveEnd(anchor_);
}

void RegionPickerOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        moveEnd(toImage(event->position()));
    }
}

void RegionPickerOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        return;
    }
    moveEnd(toImage(event->position()));
    // Taken before dragging_ falls, after which selection() is empty.
    const QRect area = selection();
    updateAround(area);
    dragging_ = false;
    // A click without a drag selects nothing; the member may drag again.
    if (!area.isEmpty()) {
        choose(area);
    }
}

void RegionPickerOverlay::decorate(QPainter& painter) {
    const QRect area = selection();
    dimAround(painter, area);
    if (area.isEmpty()) {
        return;
    }
    const QRectF outline = toLogical(area);
    painter.setPen(QPen(kAccent, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide, so moving the line out by 1 keeps it off the chosen pixels.
    painter.drawRect(outline.adjusted(-1, -1, 1, 1));
    const QString size = QString("%1 × %2").arg(area.width()).arg(area.height());
    // Sits above the outline, but not past the top edge: with the outline at 10 it starts at 0
    // rather than -14.
    const QRectF label(outline.left(), qMax(0.0, outline.top() - 24), 120, 20);
    painter.fillRect(label, kAccent);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, size);
}

}  // namespace tandrel
