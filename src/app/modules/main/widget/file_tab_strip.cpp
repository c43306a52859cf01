/*
 * Shows three tab buttons and colours them after selected_, which is the single record of the
 * chosen tab. A tap is only passed on as tabTapped; the look changes when the owner answers with
 * setSelected(), which restyles all the buttons. Texts, icons and buttons are matched by index.
 */
#include "app/modules/main/widget/file_tab_strip.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "app/core/utils/app_images.h"
#include "app/core/values/app_colors.h"
#include "app/core/widget/tab_group.h"

namespace tandrel {

namespace {

const QColor kUnselected = QColor::fromRgba(0xFF52555E);

}  // namespace

FileTabStrip::FileTabStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileTabStrip"));
    setAccessibleName(QStringLiteral("File tabs"));
    // A QWidget subclass does not paint its stylesheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#fileTabStrip { background: white; border: 1px solid #E5E7EB; border-radius: 8px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    group_ = new TabGroup(this);
    // The order here has to match icons_ below, and it is also the order in which the buttons join
    // the group.
    const std::array<QString, kTabCount> texts = {"Upload File", "Screenshoot", "Record Videos"};
    icons_ = {":/images/ic_upload.png", ":/images/ic_screenshoot.png", ":/images/ic_record.png"};
    for (int i = 0; i < kTabCount; ++i) {
        auto* button = new QToolButton(this);
        button->setText(texts[i]);
        button->setAccessibleName(texts[i]);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize({16, 16});
        button->setCursor(Qt::PointingHandCursor);
        // Expanding in width lets the buttons share the strip between them.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFixedHeight(34);
        group_->addTab(button);
        layout->addWidget(button);
        tabs_[i] = button;
    }
    connect(group_, &TabGroup::chosen, this, &FileTabStrip::tabTapped);
    // Needs tabs_ and icons_ filled, so it comes after the loop; it marks tab 0, the initial value
    // of selected_.
    restyle();
}

void FileTabStrip::setSelected(int index) {
    selected_ = index;
    restyle();
}

void FileTabStrip::restyle() {
    // Brings the group's checked button into line with selected_ before the colours are set.
    group_->check(selected_);
    for (int i = 0; i < kTabCount; ++i) {
        const bool on = i == selected_;
        const QColor foreground = on ? QColor(Qt::white) : kUnselected;
        // The stylesheet colour reaches the text but not the icon, so the icon is tinted
        // separately. With selected_ at 1, tab 1 gets white on the primary colour and tabs 0 and 2
        // get grey on white.
        tabs_[i]->setIcon(AppImages::tintedIcon(icons_[i], foreground));
        tabs_[i]->setStyleSheet(
            QStringLiteral("QToolButton { border: none; border-radius: 6px; padding: 0 6px;"
                           " font-size: 12px; font-weight: 600; color: %1; background: %2; }")
                .arg(foreground.name(), on ? AppColors::primary.name() : QStringLiteral("white")));
    }
}

}  // namespace tandrel
