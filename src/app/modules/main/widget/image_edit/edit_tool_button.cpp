/*
 * Sets up a flat square button whose icon is chosen by name.
 */
#include "app/modules/main/widget/image_edit/edit_tool_button.h"

#include "app/modules/main/widget/image_edit/edit_icon.h"

namespace tandrel {

EditToolButton::EditToolButton(const QString& iconName, const QString& toolTip, QWidget* parent)
    : QToolButton(parent) {
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(40, 40);
    setIconSize(QSize(24, 24));
    setIconName(iconName);
}

void EditToolButton::setIconName(const QString& name) {
    // Making an icon renders the artwork at two sizes for three states, so a repeated name returns
    // before that work.
    if (name == iconName_) {
        return;
    }
    iconName_ = name;
    setIcon(EditIcon::make(name));
}

}  // namespace tandrel
