/*
 * Gives a push button its look from the colours passed in, with one style sheet covering the
 * normal, hover, pressed and disabled states.
 */
#include "app/core/widget/custom_button.h"

#include "app/core/utils/app_images.h"

namespace tandrel {

CustomButton::CustomButton(const QString& label, int width, int height, QColor background,
                           const QString& iconPath, QColor labelColor, QWidget* parent)
    : QPushButton(label, parent) {
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Zero or less leaves the width to the layout; the height works the same way.
    if (width > 0) {
        setFixedWidth(width);
    }
    if (height > 0) {
        setFixedHeight(height);
    }
    if (!iconPath.isEmpty()) {
        setIcon(AppImages::tintedIcon(iconPath, Qt::white));
        setIconSize(QSize(14, 14));
        // The gap between icon and label.
        setText(QStringLiteral("  ") + label);
    }
    // The background keeps its alpha through HexArgb, while the label colour is written without
    // one. Hover and pressed colours are derived from the background: a brightness of 200 becomes
    // about 216 on hover and 179 when pressed.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #2D72CB;"
                                 " border-radius: 4px; font-weight: 600; padding: 0 8px; }"
                                 "QPushButton:hover { background: %3; }"
                                 "QPushButton:pressed { background: %4; }"
                                 "QPushButton:disabled { background: #B8CBE6; border-color: #B8CBE6; }")
                      .arg(background.name(QColor::HexArgb), labelColor.name(),
                           background.lighter(108).name(QColor::HexArgb),
                           background.darker(112).name(QColor::HexArgb)));
}

}  // namespace tandrel
