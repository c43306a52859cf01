/*
 * Shows the signed-in member in a compact row, with texts cut to fixed widths. The constructor
 * makes sure the controller is registered, listens for userChanged, shows what is already loaded
 * and then asks for the profile. showUser() may run many times, so it replaces the avatar and sets
 * the texts afresh.
 */
#include "app/modules/profile/widget/profile_main.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/widget/avatar.h"
#include "app/data/data_layer.h"
#include "app/modules/profile/controllers/profile_controller.h"

namespace tandrel {

namespace {

// The label may hold only the start of the text, so the tooltip and the accessible name carry it
// in full.
void setElided(QLabel* label, const QString& text, int width) {
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
    label->setToolTip(text);
    label->setAccessibleName(text);
}

}  // namespace

ProfileMain::ProfileMain(QWidget* parent)
    : QWidget(parent),
      row_(new QHBoxLayout(this)),
      name_(new QLabel),
      email_(new QLabel),
      type_(new QLabel) {
    // Made on the spot and kept for whoever needs the profile next.
    registerController<ProfileController>(/*recreatable=*/false);
    controller_ = findController<ProfileController>();

    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);
    auto* texts = new QWidget;
    texts->setFixedWidth(kTextWidth);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    name_->setStyleSheet(QStringLiteral("color: #FFFFFF; font-size: 14px; font-weight: 700;"));
    email_->setStyleSheet(QStringLiteral("color: #E3ECF9; font-size: 12px;"));
    column->addWidget(name_);
    column->addWidget(email_);
    type_->setFixedSize(60, 20);
    type_->setAlignment(Qt::AlignCenter);
    type_->setStyleSheet(
        QStringLiteral("background: #FFFFFF; color: #2D72CB; font-size: 12px;"
                       " font-weight: 600; border-radius: 10px;"));
    row_->addWidget(texts);
    row_->addWidget(type_, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    connect(controller_.get(), &ProfileController::userChanged, this, &ProfileMain::showUser);
    showUser();
    controller_->getProfile();
}

void ProfileMain::showUser() {
    const ProfileUser& user = controller_->user();
    delete avatar_;
    avatar_ = new Avatar(user.avatar.value_or(QString()), user.colorLabel.value_or(QString()),
                         user.initialName.value_or(QString()), SIZE::MEDIUM);
    avatar_->setAccessibleName(QStringLiteral("Profile picture"));
    // Index 0 puts each new avatar left of the texts; appended, it would land behind the stretch
    // at the end of the row.
    row_->insertWidget(0, avatar_, 0, Qt::AlignVCenter);
    setElided(name_, user.name, kTextWidth);
    setElided(email_, user.email, kTextWidth);
    // The label is 60 pixels wide, so a limit of 56 leaves 4 pixels for its rounded ends.
    setElided(type_, user.userType, 56);
    // Without a type the label would show as a bare white pill, so it is hidden.
    type_->setVisible(!user.userType.isEmpty());
}

}  // namespace tandrel
