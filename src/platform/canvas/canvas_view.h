#pragma once

#include <QGraphicsView>
#include <QPixmap>
#include <optional>

#include "platform/canvas/object_gesture.h"

namespace tandrel {

class DrawingCanvas;

// Shows a DrawingCanvas, fitted into the view at zoom 1, and turns mouse and keys into canvas
// calls: free-hand strokes and erasing, shape drags, picking, moving, scaling and rotating
// objects with their handles, editing texts in place, zoom (Ctrl + wheel or pinch) and panning
// (wheel, middle button or Space + drag while zoomed in).
// Keys: Ctrl+Z undo; Ctrl+Shift+Z and Ctrl+Y redo; Delete removes the selected object; Esc
// closes text editing, else puts the current tool away, else clears the selection.
class CanvasView : public QGraphicsView {
    Q_OBJECT
  public:
    explicit CanvasView(DrawingCanvas* canvas, QWidget* parent = nullptr);

    DrawingCanvas* canvas() const { return canvas_; }

    double zoom() const { return zoom_; }
    // Zooms about a point of the viewport, within the canvas's zoom range.
    void setZoom(double zoom, const QPointF& viewportAnchor);
    void setZoom(double zoom);

    // Viewport position ↔ canvas position, without rounding.
    QPointF toCanvas(const QPointF& viewportPos) const;
    QPointF toViewport(const QPointF& canvasPos) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

  private:
    enum class Drag { None, Stroke, Shape, Object, Pan, Forward };

    void applyTransform();
    void reportVisibleArea();
    void startDrag(QMouseEvent* event);
    void updateCursor(const QPointF& viewportPos);
    QCursor brushCursor();
    const QPixmap& backgroundPixmap(const QPainter* painter);

    DrawingCanvas* canvas_;
    double zoom_ = 1.0;
    Drag drag_ = Drag::None;
    std::optional<ObjectGesture> gesture_;
    QPoint panFrom_;
    bool spaceHeld_ = false;

    QPixmap backgroundPixmap_;
    qint64 backgroundKey_ = 0;
    QSize backgroundPixmapSize_;
    QCursor brushCursor_;
    QString brushCursorKey_;
};

}  // namespace tandrel
