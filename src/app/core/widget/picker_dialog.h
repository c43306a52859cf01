#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace tandrel {

class BaseController;

// What the picker dialogs share: a white frameless dialog, modal to the window it was opened
// from and placed over it, that Esc closes, showing its controllers' failures while it is open.
class PickerDialog {
  public:
    static void dress(QDialog* dialog, const QString& accessibleName);
    // The dialog's name with a close button: a modal dialog takes no click outside it.
    static QWidget* titleBar(QDialog* dialog);
    static void forwardErrors(QDialog* dialog, BaseController* controller);
    // Sizes and places the dialog over `parent`'s window, shows it, and deletes it on close.
    static void open(QDialog* dialog, QWidget* parent);
};

}  // namespace tandrel
