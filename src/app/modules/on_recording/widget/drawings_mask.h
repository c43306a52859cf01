#pragma once

#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QString>

namespace tandrel {

class CanvasView;

// The painted pixels of a canvas, as a region of its view's viewport, kept up to date cheaply:
// strokes added on top are rendered alone; anything else (undo, erasing, texts, the selection)
// renders the whole drawing again.
class DrawingsMask {
  public:
    explicit DrawingsMask(const CanvasView* view) : view_(view) {}

    // Brought up to the canvas as it is now.
    QRegion region();
    // Pixels a stroke in progress has just drawn there (viewport coordinates).
    void addLive(const QRect& area) { live_ |= area; }

  private:
    QRegion renderArea(const QRect& area) const;
    QRect viewportRect(const QRectF& sceneRect) const;
    // Where the texts, shapes and the selection are: when it changes, everything is redrawn.
    QString objectsKey() const;
    QRegion renderAll() const;

    const CanvasView* view_;
    QRegion region_;
    QRegion liveRegion_;
    QRect live_;
    size_t strokes_ = 0;
    QRectF lastStroke_;
    QString objects_;
    bool valid_ = false;
};

}  // namespace tandrel
