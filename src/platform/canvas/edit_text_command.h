#pragma once

#include <QString>
#include <QUndoCommand>

#include "platform/canvas/text_style.h"

namespace tandrel {

class TextDrawable;

// A change of an existing text's words or style, made during one editing session.
class EditTextCommand : public QUndoCommand {
  public:
    struct Content {
        QString text;
        TextStyle style;
    };

    EditTextCommand(TextDrawable* item, Content from, Content to, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

  private:
    void apply(const Content& content);

    TextDrawable* item_;
    Content from_;
    Content to_;
};

}  // namespace tandrel
