#pragma once

#include <QUndoCommand>

#include "platform/canvas/canvas_object.h"

namespace tandrel {

// A move, scale or rotation of an object, from one transform to another.
class TransformDrawableCommand : public QUndoCommand {
  public:
    TransformDrawableCommand(CanvasObject* object, const CanvasObject::Transform& from,
                             const CanvasObject::Transform& to);

    void redo() override;
    void undo() override;

  private:
    CanvasObject* object_;
    CanvasObject::Transform from_;
    CanvasObject::Transform to_;
};

}  // namespace tandrel
