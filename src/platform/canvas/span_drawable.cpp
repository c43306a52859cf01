/*
 * Stores a drag as a centre position and a vector between its ends.
 */
#include "platform/canvas/span_drawable.h"

namespace tandrel {

void SpanDrawable::setSpan(const QPointF& start, const QPointF& end) {
    prepareGeometryChange();
    extent_ = end - start;
    setPos((start + end) / 2);
    update();
    emit geometryChanged();
}

}  // namespace tandrel
