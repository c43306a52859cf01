/*
 * Lets the member choose where files go and shows the choice as removable chips. The two boxes
 * open dialogs on the shared controllers. The dialogs report nothing back: the controllers' change
 * signals rebuild the chips, whoever made the change. Removing a chip takes the same way round, by
 * changing the controller. No choice is stored in the widget itself.
 */
#include "app/modules/channel/widget/share_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/utils/app_images.h"
#include "app/core/widget/avatar.h"
#include "app/core/widget/chip.h"
#include "app/core/widget/flow_layout.h"
#include "app/core/widget/tap_row.h"
#include "app/data/data_layer.h"
#include "app/modules/channel/controllers/channel_controller.h"
#include "app/modules/channel/controllers/conversation_rules.h"
#include "app/modules/channel/widget/modal_channel.h"
#include "app/modules/project/controllers/create_task_controller.h"
#include "app/modules/project/widget/modal_project.h"

namespace tandrel {

namespace {

QLabel* sectionLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #374151; font-size: 13px; font-weight: 600;"));
    return label;
}

// Empties the layout and retires its widgets. takeAt() hands the item over, so it is deleted here.
// The widget is deleted later instead, because a redraw may be running inside the callback of the
// very chip being removed; it is hidden now so that it does not linger on screen until then.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

ShareButton::ShareButton(QWidget* parent)
    : QWidget(parent),
      channel_(findOrRegisterController<ChannelController>()),
      task_(findOrRegisterController<CreateTaskController>()) {
    setAccessibleName(QStringLiteral("Select Distribution"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(AppImages::icon(QStringLiteral(":/images/ic_send.png")).pixmap(18, 18));
    heading->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Select Distribution"));
    title->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 15px; font-weight: 700;"));
    heading->addWidget(title, 1);
    column->addLayout(heading);

    column->addWidget(sectionLabel(QStringLiteral("Chat and Channel")));
    channelBox_ = makeBox(QStringLiteral("Select Chat and Channels"));
    column->addWidget(channelBox_);
    channelChips_ = new QWidget;
    // Installs itself on channelChips_; redrawChannelChips() gets it back through layout().
    new FlowLayout(channelChips_, 6);
    column->addWidget(channelChips_);

    column->addWidget(sectionLabel(QStringLiteral("Project")));
    projectBox_ = makeBox(QStringLiteral("Select Project"));
    column->addWidget(projectBox_);
    projectChipArea_ = new QWidget;
    auto* chipRow = new QHBoxLayout(projectChipArea_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(projectChipArea_);

    // The dialog gets this widget's own controller, so a choice made there comes back through
    // selectionChanged below.
    connect(channelBox_, &QAbstractButton::clicked, this,
            [this] { ModalChannel::showOver(this, channel_); });
    connect(projectBox_, &QAbstractButton::clicked, this,
            [this] { ModalProject::showOver(this, task_); });
    connect(channel_.get(), &ChannelController::selectionChanged, this,
            &ShareButton::redrawChannelChips);
    connect(task_.get(), &CreateTaskController::draftChanged, this,
            &ShareButton::redrawProjectChip);
    // The controllers may already hold a choice from before this widget existed, and no signal
    // would announce it.
    redrawChannelChips();
    redrawProjectChip();
}

TapRow* ShareButton::makeBox(const QString& text) {
    auto* box = new TapRow(text);
    // The name limits the style to the box; without the selector the border would also be drawn
    // around the labels inside.
    box->setObjectName(QStringLiteral("shareBox"));
    box->setStyleSheet(QStringLiteral(
        "#shareBox { background: #FFFFFF; border: 1px solid #D1D5DB; border-radius: 8px; }"));
    // A plain QWidget subclass does not paint a style sheet's background without this attribute.
    box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 8, 10);
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #9CA3AF; font-size: 13px;"));
    row->addWidget(label, 1);
    auto* chevron = new QLabel;
    chevron->setPixmap(
        AppImages::icon(QStringLiteral(":/images/ic_chevron_right.png")).pixmap(20, 20));
    row->addWidget(chevron);
    return box;
}

// "Website", "Backlog" and an empty title give "Website / Backlog"; with no section but the title
// "Login", the text is "Website / Login". An empty part brings no separator of its own.
QString ShareButton::projectChipText(const QString& project, const QString& section,
                                     const QString& title) {
    QString text = project;
    if (!section.isEmpty()) {
        text += QStringLiteral(" / ") + section;
    }
    if (!title.isEmpty()) {
        text += QStringLiteral(" / ") + title;
    }
    return text;
}

QList<Chip*> ShareButton::channelChips() const {
    QList<Chip*> chips;
    // Cleared chips stay children until their deferred deletion runs. clearLayout() has hidden
    // them, so the test below leaves them out.
    for (Chip* chip : channelChips_->findChildren<Chip*>(Qt::FindDirectChildrenOnly)) {
        if (!chip->isHidden()) {
            chips << chip;
        }
    }
    return chips;
}

// Rebuilds all chips from the selection instead of tracking single changes.
void ShareButton::redrawChannelChips() {
    QLayout* flow = channelChips_->layout();
    clearLayout(flow);
    std::weak_ptr<ChannelController> weak = channel_;
    for (const ChannelRef& channel : channel_->channelSelected()) {
        const auto parts = ConversationRules::avatar(*channel);
        auto* chip = new Chip(new Avatar(parts.imageUrl, parts.colorLabel, parts.initials,
                                         SIZE::SMALL),
                              ConversationRules::name(*channel),
                              [weak, channel] {
                                  if (auto shared = weak.lock()) shared->setChannelSelected(channel);
                              },
                              channelChips_);
        flow->addWidget(chip);
    }
    // An empty area is hidden so that it takes no space or spacing in the column.
    channelChips_->setVisible(!channel_->channelSelected().empty());
    // The number of chips may have changed the wanted size, so the surrounding layout has to ask
    // again.
    channelChips_->updateGeometry();
}

void ShareButton::redrawProjectChip() {
    clearLayout(projectChipArea_->layout());
    // The old chip is only waiting for deletion now, so projectChip() must not return it any
    // longer.
    projectChip_ = nullptr;
    // A project name alone is enough for a chip, while SendFileButton also asks for a section and
    // a title. The chip can therefore show before the task can be created.
    if (!task_->getProjectName().isEmpty()) {
        std::weak_ptr<CreateTaskController> weak = task_;
        projectChip_ = new Chip(nullptr,
                                projectChipText(task_->getProjectName(), task_->getSectionName(),
                                                task_->title()),
                                [weak] {
                                    // Removing the chip resets the draft as a whole, not just its
                                    // project.
                                    if (auto shared = weak.lock()) shared->reset();
                                });
        projectChipArea_->layout()->addWidget(projectChip_);
        // The constructor gave this area a QHBoxLayout, which the cast relies on. The stretch
        // keeps the chip at the left; clearLayout() takes it out again, so stretches do not pile
        // up.
        static_cast<QHBoxLayout*>(projectChipArea_->layout())->addStretch();
    }
    projectChipArea_->setVisible(projectChip_ != nullptr);
}

}  // namespace tandrel
