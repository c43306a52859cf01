/*
 * Turns what is painted on a canvas into a region of viewport pixels by rendering the scene into a
 * transparent image and keeping the pixels that got some alpha. region() compares the strokes and
 * the object key with those of its last call, then either adds the areas of the new strokes to the
 * cached region or renders everything again. Areas given to addLive() collect in a region of their
 * own, which is dropped once the list of strokes changes.
 */
#include "app/modules/on_recording/widget/drawings_mask.h"

#include <QBitmap>
#include <QGraphicsScene>
#include <QPainter>

#include "platform/canvas/canvas_object.h"
#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/ink_layer.h"

namespace tandrel {

namespace {

// How far the handles of a selected object reach beyond it.
constexpr qreal kHandleReach = 40;

}  // namespace

QRegion DrawingsMask::region() {
    const DrawingCanvas* canvas = view_->canvas();
    const std::vector<InkLayer::Stroke>& strokes = canvas->inkLayer()->strokes();
    const QString objects = objectsKey();
    // The cached region may only grow while the strokes it holds still stand: with strokes_ at 3
    // and 5 strokes now, stroke 2 must keep its old bounds and strokes 3 and 4 must not erase, as
    // adding regions can't take pixels away.
    bool onTop = valid_ && objects == objects_ && strokes.size() >= strokes_ &&
                 (strokes_ == 0 || strokes[strokes_ - 1].bounds() == lastStroke_);
    for (size_t i = strokes_; onTop && i < strokes.size(); ++i) {
        onTop = !strokes[i].erase;
    }
    if (onTop) {
        for (size_t i = strokes_; i < strokes.size(); ++i) {
            region_ += renderArea(viewportRect(strokes[i].bounds()));
        }
    } else {
        region_ = renderAll();
    }
    if (strokes.size() != strokes_ || !onTop) {
        liveRegion_ = {};  // the finished stroke is in region_ now
    }
    strokes_ = strokes.size();
    lastStroke_ = strokes.empty() ? QRectF() : strokes.back().bounds();
    objects_ = objects;
    valid_ = true;
    // This comes after the clearing above, so an area reported since the last call is still added.
    if (!live_.isEmpty()) {
        liveRegion_ += renderArea(live_);
        live_ = {};
    }
    return region_ + liveRegion_;
}

QRegion DrawingsMask::renderAll() const {
    const DrawingCanvas* canvas = view_->canvas();
    // The selection layer spans the whole canvas; only what is drawn, and the handles of the
    // selected object, count.
    QRectF bounds = canvas->inkLayer()->sceneBoundingRect();
    for (const CanvasObject* object : canvas->drawables()) {
        bounds |= object->sceneBoundingRect();
    }
    if (const CanvasObject* selected = canvas->selectedDrawable()) {
        bounds |= selected->sceneBoundingRect().adjusted(-kHandleReach, -kHandleReach,
                                                         kHandleReach, kHandleReach);
    }
    return renderArea(viewportRect(bounds));
}

QRegion DrawingsMask::renderArea(const QRect& area) const {
    const QRect clipped = area & view_->viewport()->rect();
    // An area that is empty or wholly outside the viewport ends here, since an image without a
    // size can't be painted on.
    if (clipped.isEmpty()) {
        return {};
    }
    QImage image(clipped.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image's alpha is read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Source and target cover the same area, so one image pixel stands for one viewport pixel,
        // and translated() only has to move the result from the image's origin to its place.
        view_->canvas()->scene()->render(&painter, QRectF(QPointF(), clipped.size()),
                                         view_->mapToScene(clipped).boundingRect());
    }
    // Only the painted pixels: the desktop shows between the strokes.
    return QRegion(QBitmap::fromImage(image.createAlphaMask())).translated(clipped.topLeft());
}

QRect DrawingsMask::viewportRect(const QRectF& sceneRect) const {
    if (sceneRect.isEmpty()) {
        return {};
    }
    // Mapping rounds to whole pixels and antialiasing can spill over the edge, so two pixels are
    // added on each side.
    return view_->mapFromScene(sceneRect).boundingRect().adjusted(-2, -2, 2, 2);
}

QString DrawingsMask::objectsKey() const {
    const DrawingCanvas* canvas = view_->canvas();
    QString key = QString::number(quintptr(canvas->selectedDrawable()), 16);
    // The address tells apart two objects with equal rectangles, and a different order of the
    // objects gives a different key.
    for (const CanvasObject* object : canvas->drawables()) {
        const QRectF rect = object->sceneBoundingRect();
        key += QStringLiteral("|%1:%2,%3,%4,%5")
                   .arg(quintptr(object), 0, 16)
                   .arg(rect.x())
                   .arg(rect.y())
                   .arg(rect.width())
                   .arg(rect.height());
    }
    return key;
}

}  // namespace tandrel
