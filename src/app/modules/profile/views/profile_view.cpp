/*
 * Builds the profile page and keeps it in step with its controller. The constructor lays out the
 * body once, listens for userChanged, shows what the controller already holds and then asks for
 * the profile again. Each new user goes through showUser(), which swaps the avatar and sets the
 * name, while the rows below stay as they were built.
 */
#include "app/modules/profile/views/profile_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/utils/app_images.h"
#include "app/core/widget/avatar.h"
#include "app/core/widget/custom_app_bar.h"
#include "app/core/widget/ripple.h"
#include "app/data/data_layer.h"
#include "app/modules/auth/signin/widget/link_button.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "platform/router.h"

namespace tandrel {

namespace {

// The line has no parent yet; the layout it is added to hands it to the page body, which then owns
// it.
QFrame* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E7EB;"));
    return line;
}

}  // namespace

ProfileView::ProfileView(QWidget* parent)
    : ProfileView(findController<ProfileController>(), parent) {}

// The base class is initialised before controller_, so controller.get() still sees the pointer
// that is moved from afterwards.
ProfileView::ProfileView(std::shared_ptr<ProfileController> controller, QWidget* parent)
    : BaseView(controller.get(), parent), controller_(std::move(controller)) {
    setAccessibleName(QStringLiteral("Profile"));
    setAppBar(new CustomAppBar(QStringLiteral("Profile")));
    // The body must exist before showUser() runs, because buildBody() makes the name label and the
    // avatar's layout that it fills.
    setBody(buildBody());
    // Connected before getProfile() is called, so its answer can't be missed.
    connect(controller_.get(), &ProfileController::userChanged, this, &ProfileView::showUser);
    showUser();
    controller_->getProfile();
}

QWidget* ProfileView::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(12);
    // The avatar gets a layout of its own, so that a replacement lands above the name again and
    // not at the end of the column.
    avatarHolder_ = new QVBoxLayout;
    column->addLayout(avatarHolder_);
    name_ = new QLabel;
    name_->setAlignment(Qt::AlignCenter);
    name_->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 18px; font-weight: 700;"));
    column->addWidget(name_);
    column->addSpacing(8);
    column->addWidget(divider());

    auto* switchRow = new QWidget;
    auto* row = new QHBoxLayout(switchRow);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(14);
    auto* icon = new QLabel;
    icon->setPixmap(AppImages::icon(QStringLiteral(":/images/switch.png")).pixmap(30, 30));
    auto* label = new QLabel(QStringLiteral("Switch Workspace"));
    label->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px; font-weight: 600;"));
    auto* chevron = new QLabel;
    chevron->setPixmap(AppImages::icon(QStringLiteral(":/images/ic_chevron_right.png")).pixmap(24, 24));
    row->addWidget(icon);
    row->addWidget(label, 1);
    row->addWidget(chevron);
    auto* switchWorkspace = new Ripple(
        switchRow, [] { Router::instance().toNamed(QStringLiteral("/select-workspace")); });
    switchWorkspace->setAccessibleName(QStringLiteral("Switch Workspace"));
    column->addWidget(switchWorkspace);
    column->addWidget(divider());
    column->addSpacing(8);

    auto* signOut = new LinkButton(QStringLiteral("Sign Out"), nullptr, QColor(0xD3, 0x2F, 0x2F));
    // With this as the context object, the connection ends with the view and the lambda can't
    // outlive it.
    connect(signOut, &QPushButton::clicked, this, [this] { controller_->logout(); });
    column->addWidget(signOut, 0, Qt::AlignLeft);
    column->addStretch(1);
    return body;
}

void ProfileView::showUser() {
    const ProfileUser& user = controller_->user();
    // The first call deletes a null pointer, which does nothing; later the old avatar leaves its
    // layout as it is destroyed.
    delete avatar_;
    avatar_ = new Avatar(user.avatar.value_or(QString()), user.colorLabel.value_or(QString()),
                         user.initialName.value_or(QString()), SIZE::MEDIUM);
    avatar_->setAccessibleName(QStringLiteral("Profile picture"));
    avatarHolder_->addWidget(avatar_, 0, Qt::AlignHCenter);
    name_->setText(user.name);
    // Until a name is known, screen readers get "Name" instead of an empty label.
    name_->setAccessibleName(user.name.isEmpty() ? QStringLiteral("Name") : user.name);
}

}  // namespace tandrel
