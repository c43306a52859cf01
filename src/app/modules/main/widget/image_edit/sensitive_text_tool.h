#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

class QShortcut;
class QWidget;

namespace tandrel {

class DrawingCanvas;
class EditToolButton;
class SensitiveTextDialog;

// "Find sensitive text" in the editor (Ctrl+Shift+F): reads the picture as drawn off the
// interface thread (Esc cancels), lists what should be hidden, and "Redact selected" lays one
// ordinary redaction per word in the member's style, undone and redone like any other mark.
class SensitiveTextTool : public QObject {
    Q_OBJECT
  public:
    SensitiveTextTool(DrawingCanvas& canvas, QWidget& editor);

    EditToolButton* button() const { return button_; }
    bool isReading() const { return reading_; }
    QCoro::Task<> findAndRedact();

  signals:
    // The list is open (modal to the editor); for tests and assistive tools.
    void dialogShown(SensitiveTextDialog* dialog);

  private:
    void setReading(bool reading);

    DrawingCanvas& canvas_;
    QWidget& editor_;
    EditToolButton* button_;
    QShortcut* cancel_;
    bool reading_ = false;
};

}  // namespace tandrel
