#pragma once

#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

namespace tandrel {

// Takes an object off the canvas; undo puts it back. The canvas keeps owning it.
class RemoveDrawableCommand : public QUndoCommand {
  public:
    RemoveDrawableCommand(QGraphicsScene* scene, QGraphicsItem* item,
                          QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

  private:
    QGraphicsScene* scene_;
    QGraphicsItem* item_;
};

}  // namespace tandrel
