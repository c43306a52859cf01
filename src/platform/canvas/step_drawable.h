#pragma once

#include <QColor>

#include "platform/canvas/canvas_object.h"

namespace tandrel {

// A numbered step: a filled circle with its number in white. The canvas gives the numbers, so
// the steps on the canvas always count 1, 2, 3… in the order they were placed.
class StepDrawable : public CanvasObject {
    Q_OBJECT
  public:
    StepDrawable(const QColor& color, double diameter, QGraphicsItem* parent = nullptr);

    int number() const { return number_; }
    void setNumber(int number);
    const QColor& color() const { return color_; }

    QRectF contentRect() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  private:
    QColor color_;
    double diameter_;
    int number_ = 0;
};

}  // namespace tandrel
