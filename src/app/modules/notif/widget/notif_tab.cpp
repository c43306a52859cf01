/*
 * Paints a checkable button with an icon, a badge and a bar along the bottom edge. Two separate
 * states drive it: the highlight picks the icon's colour, while the checked state shows the bar.
 * The icon's rectangle is worked out from the current size, and the badge is placed from it after
 * each resize or new count.
 */
#include "app/modules/notif/widget/notif_tab.h"

#include <QPainter>

#include "app/core/utils/app_images.h"
#include "app/core/values/app_colors.h"
#include "app/modules/notif/widget/notif_badge.h"

namespace tandrel {

namespace {
const QColor kIdleGrey = QColor::fromRgba(0xFF9E9E9E);
constexpr int kIconSide = 22;
constexpr int kIndicatorHeight = 3;
}  // namespace

NotifTab::NotifTab(const QString& name, const QString& image, const QString& symbol,
                   QWidget* parent)
    : QAbstractButton(parent), name_(name), image_(image), symbol_(symbol) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(name);
    setToolTip(name);
    if (!image_.isEmpty()) {
        // Both tints are made once here, so painting only has to pick one.
        highlightedIcon_ = AppImages::tinted(image_, kIconSide, AppColors::primary);
        greyIcon_ = AppImages::tinted(image_, kIconSide, kIdleGrey);
    }
    badge_ = new NotifBadge(this);
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

void NotifTab::setCount(int count) {
    badge_->setCount(count);
    // Read after the badge has taken the new count, since the text comes from it.
    setAccessibleDescription(badge_->accessibleName());
    placeBadge();
}

void NotifTab::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

QSize NotifTab::sizeHint() const { return {96, 48}; }

QRect NotifTab::iconRect() const {
    // Centred above the indicator: a 96 by 48 tab leaves a body of 45, so the icon starts at 37,
    // 11.
    const int bodyHeight = height() - kIndicatorHeight;
    return {(width() - kIconSide) / 2, (bodyHeight - kIconSide) / 2, kIconSide, kIconSide};
}

void NotifTab::placeBadge() {
    const QRect icon = iconRect();
    // QRect::right() is the last column inside, so an icon at 37, 11 puts the badge at 54, 5.
    badge_->move(icon.right() - 4, icon.top() - 6);
}

void NotifTab::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeBadge();
}

void NotifTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QColor color = highlighted_ ? AppColors::primary : kIdleGrey;
    const QRect icon = iconRect();
    if (image_.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(21);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(icon.adjusted(-8, -8, 8, 8), Qt::AlignCenter, symbol_);
    } else {
        painter.drawPixmap(icon, highlighted_ ? highlightedIcon_ : greyIcon_);
    }
    if (isChecked()) {
        painter.fillRect(QRect(0, height() - kIndicatorHeight, width(), kIndicatorHeight),
                         AppColors::primary);
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::primary, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // On a 96 by 48 tab the outline runs from 2 to 93 across and from 2 to 42 down, clear of
        // the indicator that starts at 45.
        painter.drawRect(rect().adjusted(2, 2, -3, -3 - kIndicatorHeight));
    }
}

}  // namespace tandrel
