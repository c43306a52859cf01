/*
 * Wraps a child in a card whose fill and corners come from a style sheet and whose shadow is a
 * graphics effect.
 */
#include "app/core/widget/elevated_container.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

#include "app/core/values/app_colors.h"

namespace tandrel {

ElevatedContainer::ElevatedContainer(QWidget* child, QColor background, int padding, int radius,
                                     QWidget* parent)
    : QFrame(parent) {
    // The style rule selects by this name, so the fill and corners don't spread to the widgets
    // inside the card.
    setObjectName(QStringLiteral("elevatedContainer"));
    setStyleSheet(QStringLiteral("#elevatedContainer { background: %1; border-radius: %2px; }")
                      .arg(background.name(QColor::HexArgb))
                      .arg(radius));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(AppColors::elevatedContainerColorOpacity);
    // The effect has no spread setting, so the spread is added on both sides of the blur: 8 + 3 *
    // 2 = 14.
    shadow->setBlurRadius(8 + 3 * 2);  // blur 8 with spread 3
    shadow->setOffset(0, 3);
    setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    if (child) {
        layout->addWidget(child);
    }
}

}  // namespace tandrel
