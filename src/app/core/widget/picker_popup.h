#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace tandrel {

class BaseController;

// What the picker dialogs share: a white popup that closes on a click outside it, placed over
// the window it was opened from, showing its controllers' failures while it is open.
class PickerPopup {
  public:
    static void dress(QDialog* dialog, const QString& accessibleName);
    static void forwardErrors(QDialog* dialog, BaseController* controller);
    // Sizes and places the dialog over `parent`'s window, shows it, and deletes it on close.
    static void open(QDialog* dialog, QWidget* parent);
};

}  // namespace tandrel
