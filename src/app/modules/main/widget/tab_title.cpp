/*
 * Puts an icon and its text side by side, held to the left by the stretch at the end. Both labels
 * belong to the widget and are fixed once built, so no pointer to them is kept.
 */
#include "app/modules/main/widget/tab_title.h"
#include "app/core/utils/app_images.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tandrel {

TabTitle::TabTitle(const QString& iconPath, const QString& text, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* icon = new QLabel(this);
    // Fits the picture into 20 by 20 with its proportions kept: 40 by 20 becomes 20 by 10.
    icon->setPixmap(
        AppImages::pixmap(iconPath).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setAccessibleName(text + QStringLiteral(" icon"));
    layout->addWidget(icon);
    auto* label = new QLabel(text, this);
    label->setAccessibleName(text);
    label->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #1F2937;"));
    layout->addWidget(label);
    layout->addStretch();
}

}  // namespace tandrel
