#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace tandrel {

// A drop-down list as the accessibility bus sees it: named by its accessible name (what it is
// for), its value the entry shown, and its entries its children only while the list is open.
class DropDownAccessible : public QAccessibleWidget {
  public:
    explicit DropDownAccessible(QComboBox* comboBox);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

  private:
    QComboBox* comboBox() const;
    bool isOpen() const;
};

}  // namespace tandrel
