/*
 * Sets up a plain QLabel once, in the constructor: the font carries size and weight, the style
 * sheet only the colours.
 */
#include "app/core/widget/app_bar_title.h"

namespace tandrel {

AppBarTitle::AppBarTitle(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    QFont font = this->font();
    font.setPixelSize(18);
    font.setWeight(QFont::Medium);
    setFont(font);
    setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

}  // namespace tandrel
