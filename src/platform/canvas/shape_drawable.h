#pragma once

#include <QPainterPath>
#include <QPolygonF>

#include "platform/canvas/canvas_object.h"
#include "platform/canvas/canvas_settings.h"

namespace tandrel {

// A line, arrow, double arrow, rectangle or oval. The shape spans a vector (`extent`) centred on
// the object's origin: a line runs from -extent/2 to +extent/2, a rectangle or oval fills the box
// those two corners make.
class ShapeDrawable : public CanvasObject {
    Q_OBJECT
  public:
    ShapeDrawable(ShapeType type, const ShapePaint& paint, QGraphicsItem* parent = nullptr);

    ShapeType shapeType() const { return type_; }
    const ShapePaint& shapePaint() const { return paint_; }
    QPointF extent() const { return extent_; }

    // Places the shape from `start` to `end` in its parent's coordinates, keeping rotation and
    // scale.
    void setSpan(const QPointF& start, const QPointF& end);

    QRectF contentRect() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  private:
    bool isClosed() const;
    double headLength() const;
    // The stroked part: the shaft of a line kind or the outline of a closed shape.
    QPainterPath strokePath() const;
    QPolygonF arrowHead(const QPointF& tail, const QPointF& tip) const;
    QList<QPolygonF> heads() const;

    ShapeType type_;
    ShapePaint paint_;
    QPointF extent_;
};

}  // namespace tandrel
