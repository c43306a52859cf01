/*
 * Keeps one rectangle inside fixed bounds and changes it by pointer presses, drags and nudges.
 * press() records the point, the rectangle and the part taken there, drag() works out the new
 * rectangle afresh from that record, and release() applies the last position and tells a click
 * from a drag. Edges count as lines between pixels, so the right edge is x + width, not
 * QRect::right(). drag() and release() do nothing unless a press came first.
 */
#include "platform/capture/region_selection.h"

#include <QtGlobal>

namespace tandrel {

namespace {

// The rectangle between two points, both corners included as pixels' edges.
QRect spanned(const QPoint& a, const QPoint& b) {
    // QRect takes its second corner as the last pixel inside, hence the - 1: (10, 10) and (14, 12)
    // give 4 × 2 pixels. Two points on one line give an empty rectangle.
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                 QPoint(qMax(a.x(), b.x()) - 1, qMax(a.y(), b.y()) - 1));
}

}  // namespace

RegionSelection::RegionSelection(const QRect& bounds, int reach)
    : bounds_(bounds), reach_(qMax(1, reach)) {}

RegionSelection::Part RegionSelection::partAt(const QPoint& point) const {
    if (rect_.isEmpty()) {
        return Part::None;
    }
    const int left = rect_.x();
    const int right = rect_.x() + rect_.width();
    const int top = rect_.y();
    const int bottom = rect_.y() + rect_.height();
    // The far corner is the edge line itself, so the band reaches equally far on both sides of an
    // edge: with x 100, width 50 and reach 8, the right edge is taken from 142 to 158.
    const QRect reachable = QRect(QPoint(left, top), QPoint(right, bottom))
                                .adjusted(-reach_, -reach_, reach_, reach_);
    if (!reachable.contains(point)) {
        return Part::None;
    }
    const bool nearLeft = qAbs(point.x() - left) <= reach_;
    const bool nearRight = qAbs(point.x() - right) <= reach_;
    const bool nearTop = qAbs(point.y() - top) <= reach_;
    const bool nearBottom = qAbs(point.y() - bottom) <= reach_;
    // Corners come before edges, since a point near a corner is near two edges as well. In a
    // selection so small that the bands overlap, the top and left ones win.
    if (nearTop && nearLeft) return Part::TopLeft;
    if (nearTop && nearRight) return Part::TopRight;
    if (nearBottom && nearLeft) return Part::BottomLeft;
    if (nearBottom && nearRight) return Part::BottomRight;
    if (nearLeft) return Part::Left;
    if (nearRight) return Part::Right;
    if (nearTop) return Part::Top;
    if (nearBottom) return Part::Bottom;
    return Part::Inside;
}

QList<QRect> RegionSelection::handles() const {
    if (rect_.isEmpty()) {
        return {};
    }
    const int left = rect_.x();
    const int right = rect_.x() + rect_.width();
    const int top = rect_.y();
    const int bottom = rect_.y() + rect_.height();
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    QList<QRect> grips;
    for (const QPoint& centre : {QPoint(left, top), QPoint(midX, top), QPoint(right, top),
                                 QPoint(left, midY), QPoint(right, midY), QPoint(left, bottom),
                                 QPoint(midX, bottom), QPoint(right, bottom)}) {
        grips.append(QRect(centre - QPoint(reach_ / 2, reach_ / 2), QSize(reach_, reach_)));
    }
    return grips;
}

void RegionSelection::press(const QPoint& point) {
    pressed_ = true;
    moved_ = false;
    pressPoint_ = point;
    grip_ = partAt(point);
    // Moves and resizes start from this copy, so a drag that hits the bounds and comes back does
    // not lose the original size or offset.
    pressRect_ = rect_;
    if (grip_ == Part::None) {
        rect_ = QRect();
    }
}

void RegionSelection::drag(const QPoint& to) {
    if (!pressed_) {
        return;
    }
    // The + 1 lets the pointer reach the line after the last pixel; with bounds 0 to 1919 it may
    // be 1920, without which the last column could not be selected.
    const QPoint point(qBound(bounds_.left(), to.x(), bounds_.right() + 1),
                       qBound(bounds_.top(), to.y(), bounds_.bottom() + 1));
    // Set once and kept until the next press, so a drag that returns to its starting point still
    // counts as a drag.
    if (point != pressPoint_) {
        moved_ = true;
    }
    if (!moved_) {
        return;
    }
    if (grip_ == Part::None) {
        rect_ = spanned(pressPoint_, point) & bounds_;
        return;
    }
    if (grip_ == Part::Inside) {
        rect_ = clampMove(pressRect_.translated(point - pressPoint_));
        return;
    }
    // Edges as lines between pixels; the one taken follows the pointer and may cross the other.
    int left = pressRect_.x();
    int right = pressRect_.x() + pressRect_.width();
    int top = pressRect_.y();
    int bottom = pressRect_.y() + pressRect_.height();
    const QPoint delta = point - pressPoint_;
    if (grip_ == Part::Left || grip_ == Part::TopLeft || grip_ == Part::BottomLeft) left += delta.x();
    if (grip_ == Part::Right || grip_ == Part::TopRight || grip_ == Part::BottomRight) right += delta.x();
    if (grip_ == Part::Top || grip_ == Part::TopLeft || grip_ == Part::TopRight) top += delta.y();
    if (grip_ == Part::Bottom || grip_ == Part::BottomLeft || grip_ == Part::BottomRight) bottom += delta.y();
    rect_ = spanned(QPoint(left, top), QPoint(right, bottom)) & bounds_;
}

bool RegionSelection::release(const QPoint& point) {
    if (!pressed_) {
        return false;
    }
    // Must run while pressed_ is still set, or drag() would ignore the final position.
    drag(point);
    pressed_ = false;
    if (!moved_) {
        // A click outside leaves nothing selected; a click on the selection keeps it.
        rect_ = grip_ == Part::None ? QRect() : pressRect_;
    }
    grip_ = Part::None;
    return !moved_;
}

void RegionSelection::select(const QRect& area) {
    rect_ = area & bounds_;
}

void RegionSelection::clear() {
    rect_ = QRect();
    pressed_ = false;
    grip_ = Part::None;
}

void RegionSelection::nudge(int dx, int dy, bool resize) {
    if (rect_.isEmpty()) {
        return;
    }
    if (!resize) {
        rect_ = clampMove(rect_.translated(dx, dy));
        return;
    }
    QRect grown = rect_;
    // At least one pixel stays, so shrinking by keys cannot make the selection empty; growth past
    // the bounds is cut off below.
    grown.setWidth(qMax(1, rect_.width() + dx));
    grown.setHeight(qMax(1, rect_.height() + dy));
    rect_ = grown & bounds_;
}

QRect RegionSelection::clampMove(QRect area) const {
    // Shifts the area back without changing its size: 300 pixels wide in bounds 0 to 1919, its
    // left goes no further than 1620. The area must be no larger than the bounds, which holds
    // because rect_ is always cut to them.
    area.moveLeft(qBound(bounds_.left(), area.left(), bounds_.right() + 1 - area.width()));
    area.moveTop(qBound(bounds_.top(), area.top(), bounds_.bottom() + 1 - area.height()));
    return area;
}

}  // namespace tandrel
