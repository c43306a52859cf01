#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QPolygonF>

#include "platform/canvas/canvas_object.h"

namespace tandrel {

// Draws the frame and handles of the selected object and the layout-assist guides. Handles keep
// their on-screen size at any zoom, so they are laid out in device coordinates.
class SelectionOverlay : public QGraphicsObject {
    Q_OBJECT
  public:
    enum class Handle { None, Scale, Rotate };

    SelectionOverlay();

    CanvasObject* target() const { return target_; }
    void setTarget(CanvasObject* target);
    void setHandles(bool scale, bool rotate);
    void setCanvasRect(const QRectF& rect);
    // Which snaps currently hold, shown as guides.
    void setGuides(bool verticalLine, bool horizontalLine, bool rotation);

    // The handle under `viewportPos`, given the view's scene-to-viewport transform.
    Handle handleAt(const QPointF& viewportPos, const QTransform& sceneToViewport) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  private:
    struct Geometry {
        QPolygonF frame;  // top-left, top-right, bottom-right, bottom-left
        QPointF topCentre;
        QPointF rotateHandle;
    };

    Geometry geometry(const QTransform& sceneToDevice) const;
    void paintGuides(QPainter* painter, const QTransform& world) const;

    QPointer<CanvasObject> target_;
    QMetaObject::Connection targetConnection_;
    QRectF canvasRect_;
    bool scaleHandles_ = true;
    bool rotateHandle_ = true;
    bool verticalGuide_ = false;
    bool horizontalGuide_ = false;
    bool rotationGuide_ = false;
};

}  // namespace tandrel
