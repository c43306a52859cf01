/*
 * Shows one monitor's frozen picture and lets the member select on it by dragging, clicking a
 * window or using the keys. Mouse positions become image pixels and go to selection_, which holds
 * the area; pointTo then refreshes the hovered window, the cursor and the picture. Typed keys are
 * not acted on here but sent out as a signal, and come back through typeKey on the window whose
 * selection they concern. decorate draws from this state alone, so each change to it has to be
 * followed by an update().
 */
#include "platform/capture/region_screen_window.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tandrel {

namespace {

constexpr int kHandleLogical = 8;   // side of a handle, logical pixels
constexpr int kZoom = 8;            // magnifier: screen pixels drawn this many times larger
// An odd number, so that one pixel lies exactly in the middle. At 8 times the size the magnifier
// is 120 logical pixels wide.
constexpr int kCells = 15;          // magnifier: pixels across
constexpr int kMagnifierGap = 24;   // between the pointer and the magnifier

// Opposite corners and opposite sides share a shape. None falls through to the cross, the sign
// that a press starts a new area.
Qt::CursorShape shapeFor(RegionSelection::Part part) {
    using Part = RegionSelection::Part;
    switch (part) {
        case Part::TopLeft:
        case Part::BottomRight:
            return Qt::SizeFDiagCursor;
        case Part::TopRight:
        case Part::BottomLeft:
            return Qt::SizeBDiagCursor;
        case Part::Left:
        case Part::Right:
            return Qt::SizeHorCursor;
        case Part::Top:
        case Part::Bottom:
            return Qt::SizeVerCursor;
        case Part::Inside:
            return Qt::SizeAllCursor;
        case Part::None:
            break;
    }
    return Qt::CrossCursor;
}

}  // namespace

// The selection works in image pixels, so the handle size is converted: at scale 1.5, 8 logical
// pixels become 12. It never drops below 1.
RegionScreenWindow::RegionScreenWindow(const QImage& image, const QRect& geometry,
                                       const QList<QRect>& windows)
    : CaptureOverlay(image, geometry),
      windows_(windows),
      selection_(image.rect(), qMax(1, qRound(kHandleLogical * scale()))) {
    setObjectName("regionOverlay");
    // Without tracking, moves arrive only while a button is held, and hovering would show nothing.
    setMouseTracking(true);
    // Takes the pointer's place now, so that the magnifier and the hovered window are there before
    // the mouse first moves.
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (rect().contains(cursor)) {
        pointer_ = cursor;
        hovered_ = windowAt(toImage(cursor));
    }
}

void RegionScreenWindow::clearSelection() {
    if (!selection_.isEmpty()) {
        selection_.clear();
        update();
    }
}

// The list runs from the topmost window down, so the first hit is the one the member sees. A null
// rect means bare desktop.
QRect RegionScreenWindow::windowAt(const QPoint& point) const {
    for (const QRect& window : windows_) {
        if (window.contains(point)) {
            return window;
        }
    }
    return {};
}

// The handlers call this after changing selection_, because hovering and the cursor's shape both
// depend on its new state. A window is offered only while nothing is selected or being dragged.
void RegionScreenWindow::pointTo(const QPointF& position) {
    pointer_ = position;
    const QPoint at = toImage(position);
    hovered_ = selection_.isEmpty() && !selection_.isPressed() ? windowAt(at) : QRect();
    setCursor(shapeFor(selection_.isPressed() ? RegionSelection::Part::None : selection_.partAt(at)));
    update();
}

void RegionScreenWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        cancel();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Sent before the press is handled, so RegionOverlay has made this monitor the active one and
    // cleared the others by then.
    emit pressed();
    selection_.press(toImage(event->position()));
    pointTo(event->position());
}

void RegionScreenWindow::mouseMoveEvent(QMouseEvent* event) {
    selection_.drag(toImage(event->position()));
    pointTo(event->position());
}

void RegionScreenWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selection_.isPressed()) {
        return;
    }
    const QPoint at = toImage(event->position());
    const bool click = selection_.release(at);
    // A click on the desktop behind a window takes the window's rectangle.
    if (click && selection_.isEmpty()) {
        selection_.select(windowAt(at));
    }
    pointTo(event->position());
}

// Qt delivers the first press and release before this event, so a window selected by the first
// click can be accepted by the second.
void RegionScreenWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selection_.rect().contains(toImage(event->position()))) {
        accept();
    }
}

// The window with the keyboard need not be the one with the selection, so even Esc and Enter take
// the way through RegionOverlay.
void RegionScreenWindow::keyPressEvent(QKeyEvent* event) {
    emit keyTyped(event->key(), event->modifiers());
}

void RegionScreenWindow::typeKey(int key, Qt::KeyboardModifiers modifiers) {
    // With Shift the arrows change the size instead of the place, one image pixel at a time.
    const bool resize = modifiers & Qt::ShiftModifier;
    switch (key) {
        case Qt::Key_Escape:
            cancel();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return;
        case Qt::Key_Left:
            selection_.nudge(-1, 0, resize);
            break;
        case Qt::Key_Right:
            selection_.nudge(1, 0, resize);
            break;
        case Qt::Key_Up:
            selection_.nudge(0, -1, resize);
            break;
        case Qt::Key_Down:
            selection_.nudge(0, 1, resize);
            break;
        default:
            return;
    }
    update();
}

void RegionScreenWindow::leaveEvent(QEvent* event) {
    // A negative x tells decorate that the pointer is elsewhere and no magnifier is due.
    pointer_ = QPointF(-1, -1);
    hovered_ = QRect();
    update();
    CaptureOverlay::leaveEvent(event);
}

void RegionScreenWindow::accept() {
    // Without a selection, Enter does nothing and the overlay stays open.
    if (!selection_.isEmpty()) {
        choose(selection_.rect());
    }
}

void RegionScreenWindow::decorate(QPainter& painter) {
    const QRect area = selection_.rect();
    if (!area.isEmpty()) {
        dimAround(painter, area);
        drawSelection(painter, area);
    } else {
        // With nothing hovered the area is null, and no outline is drawn.
        dimAround(painter, hovered_);
        if (!hovered_.isEmpty()) {
            painter.setPen(QPen(kAccent, 3));
            painter.setBrush(Qt::NoBrush);
            // Moved in by half the pen's width, so the line stays visible on a window that fills
            // the monitor.
            painter.drawRect(toLogical(hovered_).adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }
    if (pointer_.x() >= 0) {
        drawMagnifier(painter);
    }
}

void RegionScreenWindow::drawSelection(QPainter& painter, const QRect& area) const {
    const QRectF outline = toLogical(area);
    painter.setPen(QPen(kAccent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(kAccent);
    for (const QRect& grip : selection_.handles()) {
        painter.drawRect(toLogical(grip));
    }
    const QString size = QString("%1 × %2").arg(area.width()).arg(area.height());
    // Above the outline where 26 pixels are free, otherwise just inside it: a top of 10 puts the
    // label at 14.
    const QRectF label(outline.left(),
                       outline.top() >= 26 ? outline.top() - 26 : outline.top() + 4, 110, 22);
    painter.fillRect(label, kAccent);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, size);
}

void RegionScreenWindow::drawMagnifier(QPainter& painter) const {
    const int side = kCells * kZoom;
    const int labelHeight = 22;
    QPointF corner = pointer_ + QPointF(kMagnifierGap, kMagnifierGap);
    // Goes to the pointer's other side when it would not fit. On a width of 1920 with the pointer
    // at 1850, the right edge would be 1994, so the box starts at 1706.
    if (corner.x() + side > width()) {
        corner.setX(pointer_.x() - kMagnifierGap - side);
    }
    if (corner.y() + side + labelHeight > height()) {
        corner.setY(pointer_.y() - kMagnifierGap - side - labelHeight);
    }
    const QRectF box(corner, QSizeF(side, side));
    const QPoint centre = toImage(pointer_);
    // Reaches 7 pixels to each side: a centre at x = 100 covers 93 to 107.
    const QRect cells(centre - QPoint(kCells / 2, kCells / 2), QSize(kCells, kCells));
    painter.save();
    // Keeps each enlarged pixel a sharp square instead of blending it with its neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(box, Qt::black);
    const QRect inside = cells & image().rect();
    if (!inside.isEmpty()) {
        // Near an edge only part of the cells exist, and they must keep their place around the
        // centre. With the centre at x = 2 the cells begin at -5, so the part is drawn 40 to the
        // right and the rest stays black.
        const QPointF offset((inside.x() - cells.x()) * kZoom, (inside.y() - cells.y()) * kZoom);
        QImage part = image().copy(inside);
        part.setDevicePixelRatio(1);
        painter.drawImage(QRectF(box.topLeft() + offset, QSizeF(inside.size() * kZoom)), part);
    }
    // The integer division comes first: 15 / 2 is 7, so the middle cell starts at 56 and ends at
    // 64 of 120.
    const QRectF middle(box.topLeft() + QPointF(kCells / 2 * kZoom, kCells / 2 * kZoom),
                        QSizeF(kZoom, kZoom));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(middle);
    painter.setPen(QPen(kAccent, 2));
    painter.drawRect(box);
    // The pointer can map to a point outside the image, where there is no pixel to read; black
    // matches the box's filling there.
    const QColor colour =
        image().rect().contains(centre) ? image().pixelColor(centre) : QColor(Qt::black);
    const QRectF label(box.left(), box.bottom() + 2, side, labelHeight - 2);
    painter.fillRect(label, QColor(0, 0, 0, 200));
    painter.fillRect(QRectF(label.left() + 4, label.top() + 4, 12, 12), colour);
    painter.setPen(Qt::white);
    painter.drawText(label.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     colour.name(QColor::HexRgb).toUpper());
    painter.restore();
}

}  // namespace tandrel
