#pragma once

#include <QPointF>

#include "platform/canvas/canvas_object.h"
#include "platform/canvas/canvas_settings.h"
#include "platform/canvas/layout_assist.h"

namespace tandrel {

// One drag that moves, scales or rotates an object, with the layout assist applied.
class ObjectGesture {
  public:
    enum class Kind { Move, Scale, Rotate };

    ObjectGesture(CanvasObject* object, Kind kind, const QPointF& start,
                  const CanvasSettings::Objects& settings, const QPointF& canvasCentre);

    // Applies the drag to `scenePos` to the object.
    void update(const QPointF& scenePos);

    CanvasObject* object() const { return object_; }
    Kind kind() const { return kind_; }
    const CanvasObject::Transform& startTransform() const { return from_; }
    const LayoutAssist& assist() const { return assist_; }

  private:
    CanvasObject* object_;
    Kind kind_;
    QPointF start_;
    CanvasObject::Transform from_;
    CanvasSettings::Objects settings_;
    LayoutAssist assist_;
};

}  // namespace tandrel
