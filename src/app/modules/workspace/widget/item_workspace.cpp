/*
 * Builds one tappable row of the organization list, all of it in the constructor. The outer layout
 * holds a ripple, the ripple is given the bordered frame, and the frame lays out avatar, name and
 * chevron. The tap handler moves into the ripple, so the row keeps no state of its own.
 */
#include "app/modules/workspace/widget/item_workspace.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/core/utils/app_images.h"
#include "app/core/widget/avatar.h"
#include "app/core/widget/ripple.h"

namespace tandrel {

ItemWorkspace::ItemWorkspace(const Organizations& organization, std::function<void()> onTap,
                             QWidget* parent)
    : QWidget(parent) {
    const QString name = organization.name.value_or(QString());
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget;
    // The style sheet selects by this name, which keeps the border off the labels inside the
    // frame.
    frame->setObjectName(QStringLiteral("itemWorkspace"));
    // Borders on the left, right and bottom: stacked items share one line between them.
    frame->setStyleSheet(
        QStringLiteral("#itemWorkspace { background: transparent; border: 1px solid #E5E7EB;"
                       " border-top: none; }"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(
        new Avatar(organization.avatar.value_or(QString()), QString(), QString(), SIZE::MEDIUM));
    auto* label = new QLabel(name);
    label->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px; font-weight: 600;"));
    row->addWidget(label, 1);
    auto* chevron = new QLabel;
    chevron->setPixmap(AppImages::icon(QStringLiteral(":/images/ic_chevron_right.png")).pixmap(24, 24));
    row->addWidget(chevron);
    auto* ripple = new Ripple(frame, std::move(onTap));
    // An organization without a name has an empty label, so assistive tools get "Workspace"
    // instead.
    ripple->setAccessibleName(name.isEmpty() ? QStringLiteral("Workspace") : name);
    outer->addWidget(ripple);
}

}  // namespace tandrel
