/*
 * Hides a rectangle of the canvas, either under a solid colour or by pixelation. Rendering and the
 * on-screen preview share the same conversion from scene to picture pixels and the same block
 * size, and both leave the pixelation to Redactor. Rendering changes the image it is given,
 * whereas the preview works on a copy cut from the background.
 */
#include "platform/canvas/redact_drawable.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/redactor.h"

namespace tandrel {

RedactDrawable::RedactDrawable(Kind kind, const QColor& color, double blockSize,
                               const DrawingCanvas* canvas, QGraphicsItem* parent)
    : SpanDrawable(parent), kind_(kind), color_(color), blockSize_(blockSize), canvas_(canvas) {
    // A translucent colour would let the content show through the box.
    color_.setAlpha(255);
}

int RedactDrawable::blockPixels(double pixelsPerUnit) const {
    // A block of 8 units at 1.5 pixels per unit gives 12 pixels; small results are raised to the
    // minimum.
    return std::max(Redactor::kMinBlock, int(std::lround(blockSize_ * pixelsPerUnit)));
}

QRect RedactDrawable::coveredPixels(const QSizeF& scale) const {
    // Scene coordinates serve as canvas coordinates here, so multiplying by the scale gives
    // picture pixels.
    const QRectF area = mapRectToScene(spanRect());
    return Redactor::coveredPixels(QRectF(area.left() * scale.width(), area.top() * scale.height(),
                                          area.width() * scale.width(),
                                          area.height() * scale.height()));
}

void RedactDrawable::applyTo(QImage& image, const QSizeF& scale) const {
    const QRect pixels = coveredPixels(scale);
    if (kind_ == Kind::Box) {
        Redactor::fill(image, pixels, color_);
    } else {
        // With unequal scales the larger one sets the block, so blocks are not finer than asked
        // along either axis.
        Redactor::pixelate(image, pixels, blockPixels(std::max(scale.width(), scale.height())));
    }
}

QRectF RedactDrawable::contentRect() const {
    return spanRect();
}

QRectF RedactDrawable::boundingRect() const {
    return spanRect().adjusted(-1, -1, 1, 1);
}

QVariant RedactDrawable::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemRotationChange) {
        // The value returned for this change replaces the requested one, so any rotation is turned
        // into zero before it takes effect.
        return 0.0;
    }
    return SpanDrawable::itemChange(change, value);
}

void RedactDrawable::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area = spanRect();
    const QImage& background = canvas_ ? canvas_->backgroundImage() : QImage();
    const QSizeF canvasSize = canvas_ ? canvas_->canvasSize() : QSizeF();
    // Without a usable background or canvas size there is nothing to pixelate, and the divisions
    // below would have no valid divisor.
    if (kind_ == Kind::Box || background.isNull() || canvasSize.isEmpty()) {
        painter->fillRect(area, kind_ == Kind::Box ? color_ : QColor(Qt::gray));
        return;
    }
    // The preview: the background under the box, pixelated as the rendered picture will be.
    const QSizeF scale(background.width() / canvasSize.width(),
                       background.height() / canvasSize.height());
    // Only what the picture holds: blocks cut by its edge are laid out as the render lays them.
    const QRect pixels = coveredPixels(scale).intersected(background.rect());
    QImage piece = background.copy(pixels);
    if (piece.isNull()) {
        return;
    }
    Redactor::pixelate(piece, piece.rect(), blockPixels(std::max(scale.width(), scale.height())));
    const QRectF sceneArea(pixels.left() / scale.width(), pixels.top() / scale.height(),
                           pixels.width() / scale.width(), pixels.height() / scale.height());
    painter->save();
    // The covered pixels are rounded outwards and can reach past the box, so the drawing is cut
    // back to it.
    painter->setClipRect(area);
    // Smoothing would blur the edges between blocks when the view is zoomed.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(mapRectFromScene(sceneArea), piece);
    painter->restore();
}

}  // namespace tandrel
