#pragma once

#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

namespace tandrel {

// Puts an object on the canvas (it may already be there on the first redo, having been drawn
// live). The canvas owns the object either way.
class AddDrawableCommand : public QUndoCommand {
  public:
    AddDrawableCommand(QGraphicsScene* scene, QGraphicsItem* item);

    void redo() override;
    void undo() override;

  private:
    QGraphicsScene* scene_;
    QGraphicsItem* item_;
};

}  // namespace tandrel
