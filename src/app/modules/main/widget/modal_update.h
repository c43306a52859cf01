#pragma once

#include <QDialog>

namespace tandrel {

// The "Update Available" dialog. Only "Later" closes it; "Update Now" opens the downloads page.
class ModalUpdate : public QDialog {
    Q_OBJECT
  public:
    explicit ModalUpdate(QWidget* parent = nullptr);

    // Shows the dialog over `parent`, modal, and returns at once.
    static ModalUpdate* showOver(QWidget* parent);
};

}  // namespace tandrel
