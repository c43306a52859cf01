#pragma once

#include <QPainterPath>
#include <QPolygonF>

#include "platform/canvas/canvas_settings.h"
#include "platform/canvas/span_drawable.h"

namespace tandrel {

// A line, arrow, double arrow, rectangle or oval. The shape spans a vector (`extent`) centred on
// the object's origin: a line runs from -extent/2 to +extent/2, a rectangle or oval fills the box
// those two corners make.
class ShapeDrawable : public SpanDrawable {
    Q_OBJECT
  public:
    ShapeDrawable(ShapeType type, const ShapePaint& paint, QGraphicsItem* parent = nullptr);

    ShapeType shapeType() const { return type_; }
    const ShapePaint& shapePaint() const { return paint_; }
    bool isClosed() const override;

    QRectF contentRect() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  private:
    double headLength() const;
    // The stroked part: the shaft of a line kind or the outline of a closed shape.
    QPainterPath strokePath() const;
    QPolygonF arrowHead(const QPointF& tail, const QPointF& tip) const;
    QList<QPolygonF> heads() const;

    ShapeType type_;
    ShapePaint paint_;
};

}  // namespace tandrel
