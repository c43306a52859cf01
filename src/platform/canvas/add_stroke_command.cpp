#include "platform/canvas/add_stroke_command.h"

namespace tandrel {

AddStrokeCommand::AddStrokeCommand(InkLayer* layer, InkLayer::Stroke stroke)
    : QUndoCommand(stroke.erase ? QStringLiteral("Erase") : QStringLiteral("Draw")),
      layer_(layer),
      stroke_(std::move(stroke)) {}

// Strokes come and go in stack order, so the last one on the layer is always this one.
void AddStrokeCommand::redo() {
    layer_->pushStroke(stroke_);
}

void AddStrokeCommand::undo() {
    layer_->popStroke();
}

}  // namespace tandrel
