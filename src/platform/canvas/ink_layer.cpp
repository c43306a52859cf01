/*
 * Keeps free-hand ink as a list of strokes, erasers included, and repaints it in drawing order. A
 * live stroke grows from beginStroke() through extendStroke() until takeStroke() hands it out;
 * finished strokes enter and leave through pushStroke() and popStroke(). bounds_ has to cover all
 * of them, as the scene relies on it for repainting. Erasing deletes no stroke: paint() clears
 * pixels in a separate image, so what lies beneath the ink survives.
 */
#include "platform/canvas/ink_layer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QTransform>
#include <algorithm>

namespace tandrel {

namespace {

// Points closer than this to the previous one add nothing but jitter.
constexpr double kMinStep = 0.75;

QPointF midpoint(const QPointF& a, const QPointF& b) {
    return (a + b) / 2;
}

QRectF pointsBounds(const std::vector<QPointF>& points, std::size_t from) {
    QRectF rect;
    for (std::size_t i = from; i < points.size(); ++i) {
        // The tiny size matters: united() ignores a null rectangle, so a point of zero size would
        // be lost.
        rect = rect.united(QRectF(points[i], QSizeF(0.001, 0.001)));
    }
    return rect;
}

}  // namespace

QRectF InkLayer::Stroke::bounds() const {
    // Half the pen plus one unit for soft edges, so a width of 4 gives a margin of 3.
    const double margin = width / 2 + 1;
    return path.controlPointRect().adjusted(-margin, -margin, margin, margin);
}

InkLayer::InkLayer() {
    // Without this flag, exposedRect in paint() would be the whole bounding rectangle instead of
    // the part to redraw.
    setFlag(ItemUsesExtendedStyleOption);
    setAcceptedMouseButtons(Qt::NoButton);
}

QPen InkLayer::penFor(const Stroke& stroke) {
    return QPen(stroke.erase ? QColor(Qt::black) : stroke.color, stroke.width, Qt::SolidLine,
                Qt::RoundCap, Qt::RoundJoin);
}

void InkLayer::drawStroke(QPainter* painter, const Stroke& stroke) {
    painter->setCompositionMode(stroke.erase ? QPainter::CompositionMode_Clear
                                             : QPainter::CompositionMode_SourceOver);
    painter->strokePath(stroke.path, penFor(stroke));
}

void InkLayer::pushStroke(const Stroke& stroke) {
    strokes_.push_back(stroke);
    growBounds(stroke.bounds());
    update(stroke.bounds());
}

void InkLayer::popStroke() {
    if (strokes_.empty()) {
        return;
    }
    // Read before pop_back(), which destroys the stroke.
    const QRectF dirty = strokes_.back().bounds();
    strokes_.pop_back();
    update(dirty);
    recomputeBounds();
}

void InkLayer::beginStroke(const QPointF& point, const QColor& color, double width, bool erase) {
    current_ = Stroke{{}, color, width, erase};
    points_ = {point};
    settled_ = QPainterPath(point);
    current_->path = currentPath();
    growBounds(current_->bounds());
    update(current_->bounds());
}

void InkLayer::extendStroke(const QPointF& point) {
    if (!current_) {
        return;
    }
    const QPointF last = points_.back();
    // Measured from the last point kept, so slow movement still adds up and is recorded in time.
    if (QLineF(last, point).length() < kMinStep) {
        return;
    }
    // Quadratic pieces through the midpoints keep the stroke smooth without lagging behind.
    if (points_.size() == 1) {
        settled_.lineTo(midpoint(last, point));
    } else {
        // For (0,0), (10,0), (10,10) the settled path runs to (5,0) and then curves around (10,0)
        // to (10,5); currentPath() adds the straight end to (10,10).
        settled_.quadTo(last, midpoint(last, point));
    }
    points_.push_back(point);
    current_->path = currentPath();
    const double margin = current_->width / 2 + 2;
    // The old loose end, the new curve and the new end all lie within the last three points, so
    // only their surroundings need repainting.
    const std::size_t from = points_.size() >= 3 ? points_.size() - 3 : 0;
    const QRectF dirty = pointsBounds(points_, from).adjusted(-margin, -margin, margin, margin);
    growBounds(dirty);
    update(dirty);
}

QPainterPath InkLayer::currentPath() const {
    // Works on a copy, because the straight end to the newest point is replaced as soon as another
    // point arrives.
    QPainterPath path = settled_;
    if (points_.size() == 1) {
        // A single click leaves a dot.
        path.lineTo(points_.front() + QPointF(0.01, 0));
    } else {
        path.lineTo(points_.back());
    }
    return path;
}

std::optional<InkLayer::Stroke> InkLayer::takeStroke() {
    std::optional<Stroke> taken = std::move(current_);
    // A moved-from optional still counts as filled, so it must be reset for the layer to stop
    // drawing the stroke.
    current_.reset();
    points_.clear();
    settled_ = QPainterPath();
    if (taken) {
        update(taken->bounds());
    }
    recomputeBounds();
    return taken;
}

bool InkLayer::touchesInk(const Stroke& eraser) const {
    const QRectF reach = eraser.bounds();
    QPainterPathStroker stroker(penFor(eraser));
    const QPainterPath cleared = stroker.createStroke(eraser.path);
    return std::any_of(strokes_.begin(), strokes_.end(), [&](const Stroke& stroke) {
        // The cheap rectangle test spares most strokes the costly comparison of outlines.
        if (stroke.erase || !stroke.bounds().intersects(reach)) {
            return false;
        }
        QPainterPathStroker inkStroker(penFor(stroke));
        return inkStroker.createStroke(stroke.path).intersects(cleared);
    });
}

void InkLayer::growBounds(const QRectF& rect) {
    if (!bounds_.contains(rect)) {
        // The scene has to be told before the bounds change, or it may leave stale pixels behind.
        prepareGeometryChange();
        bounds_ = bounds_.united(rect);
    }
}

// Unlike growBounds() this can shrink the area, which is needed once a stroke has gone.
void InkLayer::recomputeBounds() {
    QRectF bounds;
    for (const Stroke& stroke : strokes_) {
        bounds = bounds.united(stroke.bounds());
    }
    if (current_) {
        bounds = bounds.united(current_->bounds());
    }
    if (bounds != bounds_) {
        prepareGeometryChange();
        bounds_ = bounds;
    }
}

QRectF InkLayer::boundingRect() const {
    return bounds_;
}

void InkLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    const QRectF exposed = option->exposedRect;
    std::vector<const Stroke*> visible;
    QRectF erased;
    auto consider = [&](const Stroke& stroke) {
        const QRectF bounds = stroke.bounds();
        if (bounds.intersects(exposed)) {
            visible.push_back(&stroke);
            if (stroke.erase) {
                erased = erased.united(bounds.intersected(exposed));
            }
        }
    };
    for (const Stroke& stroke : strokes_) {
        consider(stroke);
    }
    if (current_) {
        consider(*current_);
    }
    if (visible.empty()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Without an eraser in view the ink can be painted directly.
    if (erased.isEmpty()) {
        for (const Stroke* stroke : visible) {
            drawStroke(painter, *stroke);
        }
        painter->restore();
        return;
    }
    // An erase stroke reaches no further than its bounds: outside them the ink goes straight
    // on, inside them through a layer of its own, where clearing leaves what lies beneath the
    // ink intact. The layer is drawn at device resolution.
    const QTransform world = painter->worldTransform();
    const QRect exposedDevice = world.mapRect(exposed).toAlignedRect();
    QRect layerRect = world.mapRect(erased).toAlignedRect() & exposedDevice;
    if (QPaintDevice* device = painter->device()) {
        layerRect &= QRect(0, 0, device->width(), device->height());
    }
    painter->resetTransform();
    // Leaves out the layer's area, which is filled from the image below; otherwise translucent ink
    // there would be painted twice.
    painter->setClipRegion(QRegion(exposedDevice).subtracted(QRegion(layerRect)),
                           Qt::IntersectClip);
    painter->setWorldTransform(world);
    for (const Stroke* stroke : visible) {
        if (!stroke->erase) {
            drawStroke(painter, *stroke);
        }
    }
    painter->restore();
    if (layerRect.isEmpty()) {
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // At a ratio of 2, a layer of 100 by 50 gets 200 by 100 pixels and stays sharp.
    QImage layer(layerRect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        return;
    }
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        // Shifts device positions to the layer's corner: with the layer at (40,30), (50,35) lands
        // on (10,5).
        layerPainter.translate(-layerRect.topLeft());
        layerPainter.setTransform(world, true);
        // Drawing order is kept, so an eraser clears only earlier ink and later strokes stay
        // whole.
        for (const Stroke* stroke : visible) {
            if (stroke->bounds().intersects(erased)) {
                drawStroke(&layerPainter, *stroke);
            }
        }
    }
    painter->save();
    // layerRect is in device coordinates, so the item's transform must not apply again.
    painter->resetTransform();
    painter->drawImage(layerRect.topLeft(), layer);
    painter->restore();
}

}  // namespace tandrel
