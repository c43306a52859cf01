#pragma once

#include <QGraphicsObject>

namespace tandrel {

// A drawable that can be selected, moved, scaled and rotated: texts and shapes. Its own
// coordinates are centred on its middle, so position, rotation and scale all act about it.
class CanvasObject : public QGraphicsObject {
    Q_OBJECT
  public:
    struct Transform {
        QPointF position;
        double rotation = 0.0;  // radians, clockwise on screen
        double scale = 1.0;

        bool operator==(const Transform&) const = default;
    };

    explicit CanvasObject(QGraphicsItem* parent = nullptr);

    // The object's extent in its own coordinates, centred on the origin.
    virtual QRectF contentRect() const = 0;

    Transform objectTransform() const;
    void setObjectTransform(const Transform& transform);

  signals:
    // Position, rotation, scale or extent changed.
    void geometryChanged();

  protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};

}  // namespace tandrel
