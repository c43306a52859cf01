/*
 * Draws and hit-tests a shape built from extent() and the paint settings, in coordinates centred
 * on the object's origin. strokePath() supplies the shaft or outline and heads() the arrow
 * triangles; paint() and shape() each combine the two. contentRect() widens the span for stroke
 * and heads, and boundingRect() adds a further margin to that.
 */
#include "platform/canvas/shape_drawable.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <algorithm>

namespace tandrel {

namespace {

// Extra reach around thin outlines so they can be picked up without pixel hunting.
constexpr double kPickTolerance = 12.0;
constexpr double kMinimumContent = 8.0;

}  // namespace

ShapeDrawable::ShapeDrawable(ShapeType type, const ShapePaint& paint, QGraphicsItem* parent)
    : SpanDrawable(parent), type_(type), paint_(paint) {}

bool ShapeDrawable::isClosed() const {
    return type_ == ShapeType::Rectangle || type_ == ShapeType::Oval;
}

double ShapeDrawable::headLength() const {
    // A stroke of 5 gives 5 * 3 + 6 = 21; a stroke of 1 would give 9 and is raised to 10.
    return std::max(10.0, paint_.strokeWidth * 3.0 + 6.0);
}

QPainterPath ShapeDrawable::strokePath() const {
    const QPointF a = -extent() / 2;
    const QPointF b = extent() / 2;
    QPainterPath path;
    switch (type_) {
        case ShapeType::Rectangle:
            path.addRect(QRectF(a, b).normalized());
            return path;
        case ShapeType::Oval:
            path.addEllipse(QRectF(a, b).normalized());
            return path;
        case ShapeType::None:
        case ShapeType::Line:
            path.moveTo(a);
            path.lineTo(b);
            return path;
        case ShapeType::Arrow:
        case ShapeType::DoubleArrow:
            break;
    }
    // Shorten the shaft under each head so its round end does not poke through the tip.
    QLineF shaft(a, b);
    const double length = shaft.length();
    // With a stroke of 5 the cut is 21 * 0.6 = 12.6, which ends the shaft inside the head. The cap
    // at half the length stops the two cuts of a short double arrow from crossing.
    const double cut = std::min(headLength() * 0.6, length / 2);
    if (length > 0) {
        const QPointF unit = (b - a) / length;
        const QPointF start = type_ == ShapeType::DoubleArrow ? a + unit * cut : a;
        path.moveTo(start);
        path.lineTo(b - unit * cut);
    }
    return path;
}

QPolygonF ShapeDrawable::arrowHead(const QPointF& tail, const QPointF& tip) const {
    const QLineF line(tail, tip);
    const double length = line.length();
    if (length <= 0) {
        return {};
    }
    const QPointF unit = (tip - tail) / length;
    const QPointF normal(-unit.y(), unit.x());
    // A head is never longer than its line. For a tail at (0, 0), a tip at (100, 0) and a stroke
    // of 5, the base is at (79, 0) and the corners lie 11.55 to either side.
    const double headLen = std::min(headLength(), length);
    const double halfWidth = headLen * 0.55;
    const QPointF base = tip - unit * headLen;
    return QPolygonF({tip, base + normal * halfWidth, base - normal * halfWidth});
}

QList<QPolygonF> ShapeDrawable::heads() const {
    const QPointF a = -extent() / 2;
    const QPointF b = extent() / 2;
    QList<QPolygonF> result;
    if (type_ == ShapeType::Arrow || type_ == ShapeType::DoubleArrow) {
        result.append(arrowHead(a, b));
    }
    if (type_ == ShapeType::DoubleArrow) {
        result.append(arrowHead(b, a));
    }
    // arrowHead() returns an empty polygon when both ends coincide; dropping it here spares the
    // callers a check.
    result.removeIf([](const QPolygonF& head) { return head.isEmpty(); });
    return result;
}

QRectF ShapeDrawable::contentRect() const {
    QRectF rect = QRectF(-extent() / 2, extent() / 2).normalized();
    double margin = paint_.strokeWidth / 2;
    if (type_ == ShapeType::Arrow || type_ == ShapeType::DoubleArrow) {
        // Uses the full head length even where arrowHead() shortens it, so the margin is an upper
        // bound: 21 * 0.55 + 2.5 = 14.05 for a stroke of 5.
        margin = std::max(margin, headLength() * 0.55 + paint_.strokeWidth / 2);
    }
    rect.adjust(-margin, -margin, margin, margin);
    // Half the shortfall goes on each side, which keeps the rectangle centred: a height of 2 grows
    // by 3 above and 3 below to reach 8.
    const double growWidth = std::max(0.0, kMinimumContent - rect.width()) / 2;
    const double growHeight = std::max(0.0, kMinimumContent - rect.height()) / 2;
    return rect.adjusted(-growWidth, -growHeight, growWidth, growHeight);
}

QRectF ShapeDrawable::boundingRect() const {
    // The round joins of the heads reach half a stroke past their corners.
    const double margin = 2.0 + paint_.strokeWidth;
    return contentRect().adjusted(-margin, -margin, margin, margin);
}

QPainterPath ShapeDrawable::shape() const {
    QPainterPath outline = strokePath();
    if (isClosed() && paint_.filled) {
        return outline;
    }
    QPainterPathStroker stroker;
    // This is the full width across the line: a stroke of 5 gives 17, so picking reaches 6 beyond
    // the visible edge on each side.
    stroker.setWidth(paint_.strokeWidth + kPickTolerance);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath picked = stroker.createStroke(outline);
    for (const QPolygonF& head : heads()) {
        picked.addPolygon(head);
    }
    return picked.simplified();
}

void ShapeDrawable::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(paint_.color, paint_.strokeWidth, Qt::SolidLine, paint_.cap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(isClosed() && paint_.filled ? QBrush(paint_.color) : Qt::NoBrush);
    painter->drawPath(strokePath());
    painter->setBrush(paint_.color);
    for (const QPolygonF& head : heads()) {
        painter->drawPolygon(head);
    }
}

}  // namespace tandrel
