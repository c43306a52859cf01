/*
 * Moves one item out of a scene and back in. Each direction first checks which scene the item is
 * in, so repeating a step that already took effect does nothing.
 */
#include "platform/canvas/remove_drawable_command.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace tandrel {

RemoveDrawableCommand::RemoveDrawableCommand(QGraphicsScene* scene, QGraphicsItem* item,
                                             QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("Remove"), parent), scene_(scene), item_(item) {}

void RemoveDrawableCommand::redo() {
    if (item_->scene() == scene_) {
        scene_->removeItem(item_);
    }
}

void RemoveDrawableCommand::undo() {
    if (item_->scene() != scene_) {
        scene_->addItem(item_);
    }
}

}  // namespace tandrel
