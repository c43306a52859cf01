#pragma once

#include "platform/canvas/canvas_object.h"

namespace tandrel {

// An object drawn by dragging from one point to another: it spans a vector (`extent`) centred
// on its origin, so the drag's two ends are -extent/2 and +extent/2.
class SpanDrawable : public CanvasObject {
    Q_OBJECT
  public:
    explicit SpanDrawable(QGraphicsItem* parent = nullptr) : CanvasObject(parent) {}

    QPointF extent() const { return extent_; }
    // Places the object from `start` to `end` in its parent's coordinates, keeping rotation and
    // scale.
    void setSpan(const QPointF& start, const QPointF& end);
    // Whether a drag with Shift held keeps to squares (true) or to 45° lines (false).
    virtual bool isClosed() const { return true; }

  protected:
    // The box the two ends make, in the object's own coordinates.
    QRectF spanRect() const { return QRectF(-extent_ / 2, extent_ / 2).normalized(); }

  private:
    QPointF extent_;
};

}  // namespace tandrel
