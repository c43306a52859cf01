#pragma once

#include <QColor>

#include "platform/canvas/span_drawable.h"

namespace tandrel {

// A highlighter box: its colour is multiplied into what lies beneath, so dark text stays dark
// and readable under it rather than being painted over.
class HighlightDrawable : public SpanDrawable {
    Q_OBJECT
  public:
    explicit HighlightDrawable(const QColor& color, QGraphicsItem* parent = nullptr);

    const QColor& color() const { return color_; }

    QRectF contentRect() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  private:
    QColor color_;
};

}  // namespace tandrel
