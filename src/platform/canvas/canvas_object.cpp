/*
 * Converts between the degrees of Qt's items and the radians of Transform, and turns Qt's change
 * notices into one signal.
 */
#include "platform/canvas/canvas_object.h"

#include <QtMath>

namespace tandrel {

CanvasObject::CanvasObject(QGraphicsItem* parent) : QGraphicsObject(parent) {
    // Without this flag Qt does not report moves to itemChange(), and geometryChanged() would stay
    // silent.
    setFlag(ItemSendsGeometryChanges);
}

CanvasObject::Transform CanvasObject::objectTransform() const {
    return {pos(), qDegreesToRadians(rotation()), scale()};
}

void CanvasObject::setObjectTransform(const Transform& transform) {
    // Each setter can notify by itself, so listeners may see the transform half applied.
    setPos(transform.position);
    setRotation(qRadiansToDegrees(transform.rotation));
    setScale(transform.scale);
}

QVariant CanvasObject::itemChange(GraphicsItemChange change, const QVariant& value) {
    switch (change) {
        case ItemPositionHasChanged:
        case ItemRotationHasChanged:
        case ItemScaleHasChanged:
        case ItemTransformHasChanged:
            emit geometryChanged();
            break;
        default:
            break;
    }
    return QGraphicsObject::itemChange(change, value);
}

}  // namespace tandrel
