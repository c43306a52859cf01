/*
 * Lays out a fixed-height bar once, in the constructor: a profile widget that stretches, two icon
 * buttons and the workspace picture. Each of the three controls on the right only asks the shared
 * Router for a named route. The organization's avatar and name are read at construction and not
 * kept, so a change to them needs a new bar.
 */
#include "app/modules/main/widget/header_main.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "app/core/utils/app_images.h"
#include "app/core/values/app_colors.h"
#include "app/core/widget/avatar.h"
#include "app/core/widget/ripple.h"
#include "app/modules/profile/widget/profile_main.h"
#include "platform/router.h"

namespace tandrel {

namespace {

// The button is created without a parent; the layout it is added to gives it one, which then
// deletes it. The 17 px radius is half of the 34 px side, so the hover patch is a circle.
QToolButton* iconButton(const QString& name, const QString& icon, std::function<void()> onClick) {
    auto* button = new QToolButton;
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setIcon(AppImages::icon(icon));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(34, 34);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 17px; }"
                       "QToolButton:hover { background: rgba(255,255,255,40); }"));
    QObject::connect(button, &QToolButton::clicked, button, std::move(onClick));
    return button;
}

}  // namespace

HeaderMain::HeaderMain(const Organization& organization, QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(4);
    // Stretch 1 gives this widget the spare width, which pushes the others to the right edge.
    row->addWidget(new ProfileMain, 1);
    row->addWidget(iconButton(QStringLiteral("Notifications"), QStringLiteral(":/images/ic_notif.png"),
                              [] { Router::instance().toNamed(QStringLiteral("/notif")); }));
    row->addWidget(iconButton(QStringLiteral("Settings"), QStringLiteral(":/images/ic_setting.png"),
                              [] { Router::instance().toNamed(QStringLiteral("/setting")); }));
    row->addSpacing(8);
    auto* picture =
        new Avatar(organization.avatar.value_or(QString()), QString(), QString(), SIZE::SMALL);
    auto* workspace = new Ripple(
        picture, [] { Router::instance().toNamed(QStringLiteral("/select-workspace")); });
    // A missing name and an empty one are treated alike: the picture is announced as plain
    // "Workspace" and gets no tooltip.
    const QString name = organization.name.value_or(QString());
    workspace->setAccessibleName(name.isEmpty() ? QStringLiteral("Workspace")
                                                : QStringLiteral("Workspace ") + name);
    workspace->setToolTip(name);
    row->addWidget(workspace, 0, Qt::AlignVCenter);
}

void HeaderMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::primary);
}

}  // namespace tandrel
