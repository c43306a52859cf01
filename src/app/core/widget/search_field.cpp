/*
 * Sets up a line edit with a leading search icon, a clear button and its own styling, all in the
 * constructor. The order matters: the icons' actions get their texts first, then those texts are
 * copied to the buttons as accessible names.
 */
#include "app/core/widget/search_field.h"

#include <QAction>
#include <QToolButton>

#include "app/core/utils/app_images.h"

namespace tandrel {

SearchField::SearchField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setPlaceholderText(QStringLiteral("Search"));
    setAccessibleName(QStringLiteral("Search"));
    QAction* icon =
        addAction(AppImages::icon(QStringLiteral(":/images/ic_search.svg")), QLineEdit::LeadingPosition);
    icon->setText(QStringLiteral("Search"));
    // This creates the clear action, so it has to come before the lookup by object name below.
    setClearButtonEnabled(true);
    // The clear button shows only an icon: say what it does.
    if (auto* clear = findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        clear->setText(QStringLiteral("Clear search"));
    }
    // Runs after both texts are set, because each name is copied once and does not follow later
    // changes to the action.
    for (auto* button : findChildren<QToolButton*>()) {
        if (QAction* action = button->defaultAction(); action && !action->text().isEmpty()) {
            button->setAccessibleName(action->text());
        }
    }
    setMinimumHeight(40);
    setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid #D1D5DB;"
                                 " border-radius: 8px; padding: 0 8px; color: #1F2937; }"
                                 "QLineEdit:focus { border-color: #2D72CB; }"));
}

}  // namespace tandrel
