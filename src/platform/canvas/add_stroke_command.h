#pragma once

#include <QUndoCommand>

#include "platform/canvas/ink_layer.h"

namespace tandrel {

// One free-hand or erase stroke laid onto the ink layer.
class AddStrokeCommand : public QUndoCommand {
  public:
    AddStrokeCommand(InkLayer* layer, InkLayer::Stroke stroke);

    void redo() override;
    void undo() override;

  private:
    InkLayer* layer_;
    InkLayer::Stroke stroke_;
};

}  // namespace tandrel
