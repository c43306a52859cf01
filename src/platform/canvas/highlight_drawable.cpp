#include "platform/canvas/highlight_drawable.h"

#include <QPainter>

namespace tandrel {

namespace {

// Translucent, like a marker: white beneath becomes a light tint of the colour.
constexpr int kAlpha = 150;

}  // namespace

HighlightDrawable::HighlightDrawable(const QColor& color, QGraphicsItem* parent)
    : SpanDrawable(parent), color_(color) {
    color_.setAlpha(kAlpha);
}

QRectF HighlightDrawable::contentRect() const {
    return spanRect();
}

QRectF HighlightDrawable::boundingRect() const {
    return spanRect().adjusted(-1, -1, 1, 1);
}

void HighlightDrawable::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    painter->fillRect(spanRect(), color_);
    painter->restore();
}

}  // namespace tandrel
