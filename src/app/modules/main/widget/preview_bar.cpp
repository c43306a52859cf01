/*
 * Lays out one row in which addAction() fills a nested layout at the left, while two equal
 * stretches hold the icon and title between that group and a fixed gap at the right. Buttons can
 * be added at any time, and the caller connects the returned button itself.
 */
#include "app/modules/main/widget/preview_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "app/core/utils/app_images.h"

namespace tandrel {

namespace {

// Keeps the title in the middle of the window rather than of the space the actions leave.
constexpr int kBalanceWidth = 220;

}  // namespace

PreviewBar::PreviewBar(const QString& title, QWidget* parent)
    : QWidget(parent), actions_(new QHBoxLayout) {
    setObjectName(QStringLiteral("previewBar"));
    setFixedHeight(kHeight);
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#previewBar { background: black; }"
        "QToolButton { color: white; background: transparent; border: none;"
        " padding: 6px 10px; border-radius: 4px; font-weight: 600; }"
        "QToolButton:hover, QToolButton:focus { background: #2B2D31; }"
        "QToolButton:disabled { color: #777777; }"
        "QLabel { color: white; font-weight: 600; font-size: 16px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(4);
    actions_->setContentsMargins(0, 0, 0, 0);
    actions_->setSpacing(4);
    row->addLayout(actions_);
    row->addStretch(1);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppImages::tinted(QStringLiteral(":/images/ic_screenshoot.svg"), 22, Qt::white));
    row->addWidget(icon);
    row->addWidget(new QLabel(title, this));
    row->addStretch(1);
    // The title is centred when the actions take about 220 px. At 300 px it sits about 40 px right
    // of the middle, half the difference.
    row->addSpacing(kBalanceWidth);
}

QToolButton* PreviewBar::addAction(const QString& text, const QString& icon) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setAccessibleName(text);
    button->setIcon(AppImages::tintedIcon(icon, Qt::white));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    actions_->addWidget(button);
    return button;
}

}  // namespace tandrel
