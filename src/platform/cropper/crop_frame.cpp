/*
 * Holds a crop rectangle in image pixels, with fractions, and keeps it inside the image through
 * moves, drags and resizes. A ratio_ above 0 fixes width divided by height; 0 leaves the shape
 * free. Resizing by an amount is a drag of the bottom right corner, so it obeys the same limits as
 * the mouse. pixelRect gives the whole pixels to cut out.
 */
#include "platform/cropper/crop_frame.h"

#include <algorithm>
#include <cmath>

namespace tandrel {

CropFrame::CropFrame(QSizeF bounds) : bounds_(bounds), rect_(QPointF(0, 0), bounds) {}

QRect CropFrame::pixelRect() const {
    const QRect whole(0, 0, int(std::floor(bounds_.width())), int(std::floor(bounds_.height())));
    // Rounding to whole pixels could step past the image, so the result is cut to it.
    return rect_.toRect().intersected(whole);
}

void CropFrame::setRatio(double ratio) {
    // Zero, negative and NaN all mean a free shape, which starts again from the whole image.
    ratio_ = ratio > 0 ? ratio : 0;
    if (ratio_ == 0) {
        rect_ = QRectF(QPointF(0, 0), bounds_);
        return;
    }
    // The largest frame of that shape, centred on the image.
    double width = bounds_.width();
    double height = width / ratio_;
    // Full width is tried first. On a 400x300 image, ratio 1 would need a height of 400, so the
    // height becomes 300 and the width 300, and centring puts the left edge at 50.
    if (height > bounds_.height()) {
        height = bounds_.height();
        width = height * ratio_;
    }
    rect_ = QRectF(0, 0, width, height);
    rect_.moveCenter(QPointF(bounds_.width() / 2, bounds_.height() / 2));
}

void CropFrame::setRect(const QRectF& rect) {
    // Normalizing first lets the corners come in either order; a negative width would otherwise
    // spoil the clamping.
    rect_ = clamped(rect.normalized());
    fitRatio();
}

void CropFrame::moveBy(QPointF offset) {
    QRectF moved = rect_.translated(offset);
    // The size stays and only the position is limited: a frame 100 wide at 250 on a 400 wide
    // image, moved by 100, stops at 300.
    moved.moveLeft(std::clamp(moved.left(), 0.0, bounds_.width() - moved.width()));
    moved.moveTop(std::clamp(moved.top(), 0.0, bounds_.height() - moved.height()));
    rect_ = moved;
}

void CropFrame::dragHandle(Handle handle, QPointF point) {
    const double x = std::clamp(point.x(), 0.0, bounds_.width());
    const double y = std::clamp(point.y(), 0.0, bounds_.height());
    QRectF next = rect_;
    switch (handle) {
        // A dragged edge stops kMinSide short of the opposite one, so it can't cross over and turn
        // the frame inside out.
        case Handle::Left: next.setLeft(std::min(x, rect_.right() - kMinSide)); break;
        case Handle::Right: next.setRight(std::max(x, rect_.left() + kMinSide)); break;
        case Handle::Top: next.setTop(std::min(y, rect_.bottom() - kMinSide)); break;
        case Handle::Bottom: next.setBottom(std::max(y, rect_.top() + kMinSide)); break;
        case Handle::TopLeft:
            next.setTopLeft({std::min(x, rect_.right() - kMinSide), std::min(y, rect_.bottom() - kMinSide)});
            break;
        case Handle::TopRight:
            next.setTopRight({std::max(x, rect_.left() + kMinSide), std::min(y, rect_.bottom() - kMinSide)});
            break;
        case Handle::BottomLeft:
            next.setBottomLeft({std::min(x, rect_.right() - kMinSide), std::max(y, rect_.top() + kMinSide)});
            break;
        case Handle::BottomRight:
            next.setBottomRight({std::max(x, rect_.left() + kMinSide), std::max(y, rect_.top() + kMinSide)});
            break;
        case Handle::Move:
        case Handle::None: return;
    }
    if (ratio_ > 0) {
        // Held to the ratio: the dragged width leads, except on the top and bottom edges; the
        // opposite corner (or the middle of the opposite edge) stays where it was.
        const bool heightLeads = handle == Handle::Top || handle == Handle::Bottom;
        // One side is taken from the drag and the other derived. At ratio 2, a corner dragged to
        // 160x90 gives 160x80: its height is ignored.
        double width = heightLeads ? next.height() * ratio_ : next.width();
        double height = width / ratio_;
        const bool anchorRight = handle == Handle::Left || handle == Handle::TopLeft || handle == Handle::BottomLeft;
        const bool anchorBottom = handle == Handle::Top || handle == Handle::TopLeft || handle == Handle::TopRight;
        // The room is how far the frame can grow from its fixed point. With a fixed edge that is
        // the distance to the image's far side; with a fixed middle it grows both ways, so it is
        // twice the distance to the nearer side.
        const double roomX = anchorRight ? rect_.right()
                             : heightLeads ? 2 * std::min(rect_.center().x(), bounds_.width() - rect_.center().x())
                                           : bounds_.width() - rect_.left();
        const double roomY = anchorBottom ? rect_.bottom()
                             : (handle == Handle::Left || handle == Handle::Right)
                                 ? 2 * std::min(rect_.center().y(), bounds_.height() - rect_.center().y())
                                 : bounds_.height() - rect_.top();
        // Both sides shrink by one factor, which keeps the ratio. On a 400x300 image with ratio 2,
        // take a 100x50 frame at (0, 100) whose top is dragged to 50. It asks for 200x100, but its
        // centre at x 50 leaves room for only 100, so the factor is 0.5 and the frame stays
        // 100x50.
        const double scale = std::min({1.0, roomX / width, roomY / height});
        width *= scale;
        height *= scale;
        QRectF held(0, 0, width, height);
        if (heightLeads) {
            // Only x matters here; the 0 for y is overwritten by moveTop on the next line. The
            // left and right case below does the same with the axes swapped.
            held.moveCenter({rect_.center().x(), 0});
            held.moveTop(anchorBottom ? rect_.bottom() - height : rect_.top());
        } else if (handle == Handle::Left || handle == Handle::Right) {
            held.moveCenter({0, rect_.center().y()});
            held.moveLeft(anchorRight ? rect_.right() - width : rect_.left());
        } else {
            held.moveLeft(anchorRight ? rect_.right() - width : rect_.left());
            held.moveTop(anchorBottom ? rect_.bottom() - height : rect_.top());
        }
        next = held;
    }
    rect_ = clamped(next);
}

void CropFrame::resizeBy(QPointF amount) {
    if (ratio_ > 0) {
        // Either arrow grows or shrinks the whole frame, keeping its shape.
        const double step = amount.x() != 0 ? amount.x() : amount.y() * ratio_;
        dragHandle(Handle::BottomRight, rect_.bottomRight() + QPointF(step, step / ratio_));
        return;
    }
    dragHandle(Handle::BottomRight, rect_.bottomRight() + amount);
}

void CropFrame::fitRatio() {
    if (ratio_ <= 0) {
        return;
    }
    QRectF held = rect_;
    // Only the side that is too long is shortened, around the same centre, so the result can't
    // leave the old frame or the image. At ratio 1, 200x100 becomes 100x100.
    if (held.width() / held.height() > ratio_) {
        held.setWidth(held.height() * ratio_);
    } else {
        held.setHeight(held.width() / ratio_);
    }
    held.moveCenter(rect_.center());
    rect_ = held;
}

QRectF CropFrame::clamped(QRectF rect) const {
    rect = rect.intersected(QRectF(QPointF(0, 0), bounds_));
    // A side that is too short grows to the right or down, possibly past the image, and the moves
    // below bring it back in. An image smaller than kMinSide gives its full side instead.
    if (rect.width() < kMinSide) {
        rect.setWidth(std::min(kMinSide, bounds_.width()));
    }
    if (rect.height() < kMinSide) {
        rect.setHeight(std::min(kMinSide, bounds_.height()));
    }
    // The inner max keeps the upper limit from dropping below 0 through rounding; std::clamp
    // requires its limits in order.
    rect.moveLeft(std::clamp(rect.left(), 0.0, std::max(0.0, bounds_.width() - rect.width())));
    rect.moveTop(std::clamp(rect.top(), 0.0, std::max(0.0, bounds_.height() - rect.height())));
    return rect;
}

}  // namespace tandrel
