/*
 * Paints a frame, handles and snap guides around one target object and tells which handle lies
 * under a point. Painting and hit testing both take their positions from geometry(), which maps
 * the target's content corners through the given transform, so a handle is found where it is drawn
 * as long as both use the same view. Padding and handle sizes are added after that mapping and
 * therefore do not grow with zoom. The item accepts no mouse buttons itself; callers ask
 * handleAt() instead.
 */
#include "platform/canvas/selection_overlay.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace tandrel {

namespace {

constexpr double kFramePadding = 6.0;
constexpr double kRotateDistance = 30.0;
constexpr double kHandleRadius = 6.0;
constexpr double kHitRadius = 12.0;
// Handles may lie outside the canvas; the overlay repaints that far around it.
constexpr double kReach = 400.0;

const QColor kAccent = QColor::fromRgba(0xFF2D72CB);
const QColor kGuide = QColor::fromRgba(0xFFFF4081);

// A length of 1e-9 or less counts as zero and yields the fallback, so content without width or
// height causes no division by zero.
QPointF unitOr(const QPointF& vector, const QPointF& fallback) {
    const double length = std::hypot(vector.x(), vector.y());
    return length > 1e-9 ? vector / length : fallback;
}

}  // namespace

SelectionOverlay::SelectionOverlay() {
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(1e9);
}

void SelectionOverlay::setTarget(CanvasObject* target) {
    if (target == target_) {
        return;
    }
    // The old target's connection goes first, or its geometry changes would keep repainting this
    // overlay. On the first call the connection is still empty and disconnecting it does nothing.
    disconnect(targetConnection_);
    target_ = target;
    verticalGuide_ = horizontalGuide_ = rotationGuide_ = false;
    if (target) {
        targetConnection_ =
            connect(target, &CanvasObject::geometryChanged, this, [this] { update(); });
    }
    update();
}

void SelectionOverlay::setHandles(bool scale, bool rotate) {
    scaleHandles_ = scale;
    rotateHandle_ = rotate;
    update();
}

void SelectionOverlay::setCanvasRect(const QRectF& rect) {
    // boundingRect() is derived from canvasRect_, so the scene has to be told before the value
    // changes.
    prepareGeometryChange();
    canvasRect_ = rect;
}

void SelectionOverlay::setGuides(bool verticalLine, bool horizontalLine, bool rotation) {
    if (verticalGuide_ != verticalLine || horizontalGuide_ != horizontalLine ||
        rotationGuide_ != rotation) {
        verticalGuide_ = verticalLine;
        horizontalGuide_ = horizontalLine;
        rotationGuide_ = rotation;
        update();
    }
}

// Needs a non-null target_; both callers check that first.
SelectionOverlay::Geometry SelectionOverlay::geometry(const QTransform& sceneToDevice) const {
    const QRectF content = target_->contentRect();
    const QTransform toDevice = target_->sceneTransform() * sceneToDevice;
    const QPointF topLeft = toDevice.map(content.topLeft());
    const QPointF topRight = toDevice.map(content.topRight());
    const QPointF bottomRight = toDevice.map(content.bottomRight());
    const QPointF bottomLeft = toDevice.map(content.bottomLeft());
    const QPointF across = unitOr(topRight - topLeft, {1, 0});
    // The fallback is `across` turned a quarter: (1, 0) gives (0, 1), which is downwards because y
    // grows down.
    const QPointF down = unitOr(bottomLeft - topLeft, {-across.y(), across.x()});
    const QPointF a = across * kFramePadding;
    const QPointF d = down * kFramePadding;
    Geometry g;
    // Unrotated corners (100, 100) and (200, 150) give a frame from (94, 94) to (206, 156), its
    // top centre at (150, 94) and the rotate handle at (150, 64).
    g.frame =
        QPolygonF({topLeft - a - d, topRight + a - d, bottomRight + a + d, bottomLeft - a + d});
    g.topCentre = (g.frame[0] + g.frame[1]) / 2;
    g.rotateHandle = g.topCentre - down * kRotateDistance;
    return g;
}

SelectionOverlay::Handle SelectionOverlay::handleAt(const QPointF& viewportPos,
                                                    const QTransform& sceneToViewport) const {
    if (!target_ || !isVisible()) {
        return Handle::None;
    }
    const Geometry g = geometry(sceneToViewport);
    // The rotate handle is tested before the corners, so it wins where their hit circles overlap
    // on a small object.
    if (rotateHandle_ && QLineF(viewportPos, g.rotateHandle).length() <= kHitRadius) {
        return Handle::Rotate;
    }
    if (scaleHandles_) {
        for (const QPointF& corner : g.frame) {
            if (QLineF(viewportPos, corner).length() <= kHitRadius) {
                return Handle::Scale;
            }
        }
    }
    return Handle::None;
}

QRectF SelectionOverlay::boundingRect() const {
    return canvasRect_.adjusted(-kReach, -kReach, kReach, kReach);
}

void SelectionOverlay::paintGuides(QPainter* painter, const QTransform& world) const {
    QPen pen(kGuide, 1.0, Qt::DashLine);
    painter->setPen(pen);
    const QPointF centre = canvasRect_.center();
    if (verticalGuide_) {
        painter->drawLine(world.map(QPointF(centre.x(), canvasRect_.top())),
                          world.map(QPointF(centre.x(), canvasRect_.bottom())));
    }
    if (horizontalGuide_) {
        painter->drawLine(world.map(QPointF(canvasRect_.left(), centre.y())),
                          world.map(QPointF(canvasRect_.right(), centre.y())));
    }
}

void SelectionOverlay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!target_) {
        return;
    }
    // The transform must be read before resetTransform() below clears it; from there on, drawing
    // is in device coordinates.
    const QTransform world = painter->worldTransform();
    const Geometry g = geometry(world);
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing);
    paintGuides(painter, world);

    // A dark under-stroke keeps the white frame visible on light and dark pictures alike.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(0, 0, 0, 110), 3.0));
    painter->drawPolygon(g.frame);
    painter->setPen(QPen(Qt::white, 1.5));
    painter->drawPolygon(g.frame);

    painter->setPen(QPen(kAccent, 2.0));
    painter->setBrush(Qt::white);
    if (rotateHandle_) {
        painter->drawLine(g.topCentre, g.rotateHandle);
        painter->setBrush(rotationGuide_ ? QBrush(kGuide) : QBrush(Qt::white));
        painter->drawEllipse(g.rotateHandle, kHandleRadius + 1, kHandleRadius + 1);
        painter->setBrush(Qt::white);
    }
    if (scaleHandles_) {
        for (const QPointF& corner : g.frame) {
            painter->drawEllipse(corner, kHandleRadius, kHandleRadius);
        }
    }
    painter->restore();
}

}  // namespace tandrel
