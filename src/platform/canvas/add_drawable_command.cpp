/*
 * Adds or removes one graphics item, looking at its scene first, so a redo or undo whose result
 * already holds does nothing.
 */
#include "platform/canvas/add_drawable_command.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace tandrel {

AddDrawableCommand::AddDrawableCommand(QGraphicsScene* scene, QGraphicsItem* item)
    : QUndoCommand(QStringLiteral("Add")), scene_(scene), item_(item) {}

void AddDrawableCommand::redo() {
    if (item_->scene() != scene_) {
        scene_->addItem(item_);
    }
}

void AddDrawableCommand::undo() {
    if (item_->scene() == scene_) {
        scene_->removeItem(item_);
    }
}

}  // namespace tandrel
