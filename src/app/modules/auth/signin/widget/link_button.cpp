/*
 * Styles a push button to look like a line of text that is underlined on hover.
 */
#include "app/modules/auth/signin/widget/link_button.h"

namespace tandrel {

LinkButton::LinkButton(const QString& text, QWidget* parent, QColor color, bool bold)
    : QPushButton(text, parent) {
    setAccessibleName(text);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // Maximum keeps the button from growing past its text, so the empty space beside it is not
    // clickable.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                 " font-weight: %2; padding: 2px 0; text-align: left; }"
                                 "QPushButton:hover { text-decoration: underline; }")
                      .arg(color.name(), bold ? QStringLiteral("600") : QStringLiteral("400")));
}

}  // namespace tandrel
