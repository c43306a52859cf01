/*
 * Shows an image fitted into a widget and turns mouse and keyboard input into changes of the crop
 * frame over it. The frame is held in image pixels by frame_, which also keeps it within the
 * image; scale and imageArea map between those and widget pixels for painting, hit testing and
 * dragging. Input handlers change frame_, then repaint and emit frameChanged. Code that changes
 * the frame through frame() gets neither and must call update itself.
 */
#include "platform/cropper/crop_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tandrel {

namespace {
// These three are widget pixels, so handles look and feel the same at every zoom.
constexpr double kHandleReach = 12;
constexpr double kHandleSize = 10;
constexpr int kMargin = 24;
}  // namespace

CropCanvas::CropCanvas(QImage image, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), frame_(QSizeF(image_.size())) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Crop area"));
    setAccessibleDescription(
        QStringLiteral("Arrow keys move the frame, Shift and arrow keys resize it"));
    setMinimumSize(200, 150);
}

// Widget pixels per image pixel, the smaller of the two fits so that the whole image shows. An
// 800x600 image in a 448x348 widget has 400x300 of room and gets 0.5.
double CropCanvas::scale() const {
    if (image_.isNull()) {
        return 1;
    }
    const QSizeF room = QSizeF(size()) - QSizeF(2 * kMargin, 2 * kMargin);
    // The floor keeps the factor positive when the margins use up all the room; toImage and the
    // input handlers divide by it.
    return std::max(0.01, std::min(room.width() / image_.width(), room.height() / image_.height()));
}

QRectF CropCanvas::imageArea() const {
    const QSizeF drawn = QSizeF(image_.size()) * scale();
    return QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
}

QRectF CropCanvas::frameArea() const {
    const QRectF area = imageArea();
    const QRectF frame = frame_.rect();
    const double factor = scale();
    // With a scale of 0.5 and the image drawn at (24, 24), a frame at (100, 50) in the image
    // appears at (74, 49).
    return QRectF(area.topLeft() + frame.topLeft() * factor, frame.size() * factor);
}

QPointF CropCanvas::toImage(QPointF point) const {
    return (point - imageArea().topLeft()) / scale();
}

// Corners are tested before edges because a point near a corner is near two edges as well. The
// reach extends to both sides of an edge: with the frame's corner at (100, 100), the point (95,
// 108) still takes TopLeft. Left and top win when the frame is so small that opposite edges are
// both in reach.
CropFrame::Handle CropCanvas::handleAt(QPointF point) const {
    using Handle = CropFrame::Handle;
    const QRectF frame = frameArea();
    const bool nearLeft = std::abs(point.x() - frame.left()) <= kHandleReach;
    const bool nearRight = std::abs(point.x() - frame.right()) <= kHandleReach;
    const bool nearTop = std::abs(point.y() - frame.top()) <= kHandleReach;
    const bool nearBottom = std::abs(point.y() - frame.bottom()) <= kHandleReach;
    // An edge counts only along its own length plus the reach; without this, a point far above the
    // frame but in line with its left edge would grab it.
    const bool withinX = point.x() > frame.left() - kHandleReach && point.x() < frame.right() + kHandleReach;
    const bool withinY = point.y() > frame.top() - kHandleReach && point.y() < frame.bottom() + kHandleReach;
    if (nearTop && nearLeft) return Handle::TopLeft;
    if (nearTop && nearRight) return Handle::TopRight;
    if (nearBottom && nearLeft) return Handle::BottomLeft;
    if (nearBottom && nearRight) return Handle::BottomRight;
    if (nearLeft && withinY) return Handle::Left;
    if (nearRight && withinY) return Handle::Right;
    if (nearTop && withinX) return Handle::Top;
    if (nearBottom && withinX) return Handle::Bottom;
    return frame.contains(point) ? Handle::Move : Handle::None;
}

void CropCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x1E, 0x1F, 0x22));
    if (image_.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = imageArea();
    painter.drawImage(area, image_);
    const QRectF frame = frameArea();
    QPainterPath outside;
    // A painter path fills odd-even by default, so the frame, lying inside the image's rectangle,
    // becomes a hole and only the rest is dimmed.
    outside.addRect(area);
    outside.addRect(frame);
    painter.fillPath(outside, QColor(0, 0, 0, 140));
    painter.setRenderHint(QPainter::Antialiasing);
    // Thirds, as a guide for framing.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // For a frame 300 wide starting at 50, the vertical lines fall at 150 and 250.
    for (int i = 1; i < 3; ++i) {
        const double x = frame.left() + frame.width() * i / 3;
        const double y = frame.top() + frame.height() * i / 3;
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    // A thicker outline shows that the arrow keys will act on the frame.
    painter.setPen(QPen(Qt::white, hasFocus() ? 2 : 1.5));
    painter.drawRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF middle = frame.center();
    for (const QPointF& point : {frame.topLeft(), frame.topRight(), frame.bottomLeft(),
                                 frame.bottomRight(), QPointF(middle.x(), frame.top()),
                                 QPointF(middle.x(), frame.bottom()), QPointF(frame.left(), middle.y()),
                                 QPointF(frame.right(), middle.y())}) {
        // Each handle is centred on its point, so half of it lies outside the frame.
        painter.drawRect(QRectF(point - QPointF(kHandleSize / 2, kHandleSize / 2),
                                QSizeF(kHandleSize, kHandleSize)));
    }
}

void CropCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = handleAt(event->position());
    // The starting point for the first move's offset.
    lastPoint_ = event->position();
}

void CropCanvas::mouseMoveEvent(QMouseEvent* event) {
    using Handle = CropFrame::Handle;
    // No drag is running: only the cursor changes, to show what a press here would take.
    if (dragging_ == Handle::None) {
        const Handle over = handleAt(event->position());
        switch (over) {
            case Handle::TopLeft:
            case Handle::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
            case Handle::TopRight:
            case Handle::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
            case Handle::Left:
            case Handle::Right: setCursor(Qt::SizeHorCursor); break;
            case Handle::Top:
            case Handle::Bottom: setCursor(Qt::SizeVerCursor); break;
            case Handle::Move: setCursor(Qt::SizeAllCursor); break;
            case Handle::None: unsetCursor(); break;
        }
        return;
    }
    if (dragging_ == Handle::Move) {
        // Moving works on the distance since the last event, converted to image pixels, so the
        // frame keeps its place under the pointer.
        frame_.moveBy((event->position() - lastPoint_) / scale());
    } else {
        // Resizing works on the pointer's absolute position: the dragged edge goes to where the
        // pointer is.
        frame_.dragHandle(dragging_, toImage(event->position()));
    }
    lastPoint_ = event->position();
    update();
    emit frameChanged();
}

void CropCanvas::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = CropFrame::Handle::None;
}

void CropCanvas::keyPressEvent(QKeyEvent* event) {
    // One screen pixel per press, ten with Ctrl.
    const double step = (event->modifiers() & Qt::ControlModifier ? 10 : 1) / scale();
    QPointF offset;
    switch (event->key()) {
        case Qt::Key_Left: offset = {-step, 0}; break;
        case Qt::Key_Right: offset = {step, 0}; break;
        case Qt::Key_Up: offset = {0, -step}; break;
        case Qt::Key_Down: offset = {0, step}; break;
        // Other keys go to the base class, which leaves them for the parent to handle.
        default: QWidget::keyPressEvent(event); return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        frame_.resizeBy(offset);
    } else {
        frame_.moveBy(offset);
    }
    update();
    // Emitted for each handled arrow key, even when the frame was already against the edge and
    // stayed put.
    emit frameChanged();
}

}  // namespace tandrel
