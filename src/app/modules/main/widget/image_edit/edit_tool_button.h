#pragma once

#include <QToolButton>

namespace tandrel {

// A square icon button of the editor's black bar. It never takes the keyboard focus, so the
// canvas keeps it (and with it the text being edited).
class EditToolButton : public QToolButton {
    Q_OBJECT
  public:
    EditToolButton(const QString& iconName, const QString& toolTip, QWidget* parent = nullptr);

    QString iconName() const { return iconName_; }
    void setIconName(const QString& name);

  private:
    QString iconName_;
};

}  // namespace tandrel
