/*
 * Answers accessibility queries about a combo box from the live widget, caching nothing. Whether
 * the popup's view is visible decides the expanded and collapsed flags, the child count and the
 * child's index, so these agree with one another, and doAction() switches that same visibility.
 */
#include "platform/accessible/drop_down_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace tandrel {

DropDownAccessible::DropDownAccessible(QComboBox* comboBox)
    : QAccessibleWidget(comboBox, QAccessible::ComboBox) {}

QComboBox* DropDownAccessible::comboBox() const { return static_cast<QComboBox*>(widget()); }

bool DropDownAccessible::isOpen() const {
    return comboBox()->view() && comboBox()->view()->isVisible();
}

QString DropDownAccessible::text(QAccessible::Text t) const {
    // An editable box reports the text typed so far, which need not match an entry.
    const QString value = comboBox()->isEditable() && comboBox()->lineEdit()
                              ? comboBox()->lineEdit()->text()
                              : comboBox()->currentText();
    if (t == QAccessible::Value) {
        return value;
    }
    const QString text = QAccessibleWidget::text(t);
    // When the base class finds no name, the value stands in: a box showing "PNG" then reads "PNG"
    // as both name and value.
    return t == QAccessible::Name && text.isEmpty() ? value : text;
}

QAccessible::State DropDownAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = isOpen();
    state.collapsed = !isOpen();
    return state;
}

int DropDownAccessible::childCount() const { return isOpen() ? 1 : 0; }

// The one child is the popup's item view, not an entry; the entries are reached through the view's
// own interface.
QAccessibleInterface* DropDownAccessible::child(int index) const {
    return index == 0 && isOpen() ? QAccessible::queryAccessibleInterface(comboBox()->view())
                                  : nullptr;
}

int DropDownAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && isOpen() && child->object() == comboBox()->view() ? 0 : -1;
}

QStringList DropDownAccessible::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void DropDownAccessible::doAction(const QString& actionName) {
    if (actionName != showMenuAction() && actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!comboBox()->isEnabled()) {
        return;
    }
    // Either action toggles, so the same request opens a closed list and closes an open one.
    if (isOpen()) {
        comboBox()->hidePopup();
    } else {
        comboBox()->showPopup();
    }
}

}  // namespace tandrel
