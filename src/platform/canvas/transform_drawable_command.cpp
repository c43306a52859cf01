/*
 * Undo and redo each set one of two stored transforms rather than applying a difference. Only a
 * plain pointer is kept, so the object must exist whenever either runs.
 */
#include "platform/canvas/transform_drawable_command.h"

namespace tandrel {

TransformDrawableCommand::TransformDrawableCommand(CanvasObject* object,
                                                   const CanvasObject::Transform& from,
                                                   const CanvasObject::Transform& to)
    : QUndoCommand(QStringLiteral("Transform")), object_(object), from_(from), to_(to) {}

void TransformDrawableCommand::redo() {
    object_->setObjectTransform(to_);
}

void TransformDrawableCommand::undo() {
    object_->setObjectTransform(from_);
}

}  // namespace tandrel
