/*
 * Writes one side of a finished text edit back to its item: redo() the new content, undo() the
 * old, with style and words set together. Pushing runs redo() once, right after editing.
 */
#include "platform/canvas/edit_text_command.h"

#include "platform/canvas/text_drawable.h"

namespace tandrel {

EditTextCommand::EditTextCommand(TextDrawable* item, Content from, Content to, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("Edit text"), parent),
      item_(item),
      from_(std::move(from)),
      to_(std::move(to)) {}

void EditTextCommand::apply(const Content& content) {
    item_->setTextStyle(content.style);
    item_->setText(content.text);
}

void EditTextCommand::redo() {
    apply(to_);
}

void EditTextCommand::undo() {
    apply(from_);
}

}  // namespace tandrel
