#include "app/modules/notif/views/notif_view.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/widget/custom_app_bar.h"
#include "app/core/widget/tab_group.h"
#include "app/data/data_layer.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/notif/views/notif_chat_feed_view.h"
#include "app/modules/notif/views/notif_project_view.h"
#include "app/modules/notif/widget/notif_tab.h"

namespace tandrel {

NotifView::NotifView(QWidget* parent) : NotifView(findController<NotifController>(), parent) {}

NotifView::NotifView(std::shared_ptr<NotifController> controller, QWidget* parent)
    : BaseView(controller.get(), parent), controller_(std::move(controller)) {
    setAccessibleName(QStringLiteral("Notification"));
    setAppBar(new CustomAppBar(QStringLiteral("Notification")));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTabBar());
    pages_ = new QStackedWidget;
    pages_->setAccessibleName(QStringLiteral("Notifications"));
    feeds_ = {
        new NotifMentionView(findController<NotifMentionController>(), controller_),
        new NotifProjectView(findController<NotifProjectController>(), controller_),
        new NotifPriorityView(findController<NotifPriorityController>(), controller_),
        new NotifAcknowledgeView(findController<NotifAcknowledgeController>(), controller_),
    };
    for (NotifFeedView* feed : feeds_) {
        pages_->addWidget(feed);
    }
    column->addWidget(pages_, 1);
    setBody(body);

    NotifController* hub = controller_.get();
    const std::array<void (NotifController::*)(int), 4> countChanged = {
        &NotifController::countMentionChanged, &NotifController::countProjectChanged,
        &NotifController::countPriorityChanged, &NotifController::countAcknowledgeChanged};
    const std::array<int (NotifController::*)() const, 4> count = {
        &NotifController::countMention, &NotifController::countProject,
        &NotifController::countPriority, &NotifController::countAcknowledge};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        NotifTab* tab = tabs_[i];
        tab->setCount((hub->*count[i])());
        connect(hub, countChanged[i], tab, &NotifTab::setCount);
    }
    connect(hub, &NotifController::tabSelectedChanged, this, [this](int index) {
        highlight(index);
        loadFeeds();
    });
    highlight(hub->tabSelected());
    showTab(0);

    hub->getCountNotifMention();
    hub->getCountNotifProject();
    hub->getCountNotifPriority();
    hub->getCountNotifAcknow();
}

QWidget* NotifView::buildTabBar() {
    auto* bar = new QWidget;
    bar->setAccessibleName(QStringLiteral("Notification tabs"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    tabs_ = {
        new NotifTab(QStringLiteral("Mentions"), {}, QStringLiteral("@")),
        new NotifTab(QStringLiteral("Task activity"), QStringLiteral(":/images/task.png"), {}),
        new NotifTab(QStringLiteral("Priority"), QStringLiteral(":/images/icon-input-priority.png"),
                     {}),
        new NotifTab(QStringLiteral("Acknowledgement"),
                     QStringLiteral(":/images/icon-input-acknowledge.png"), {}),
    };
    tabGroup_ = new TabGroup(this);
    for (NotifTab* tab : tabs_) {
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tab->setFixedHeight(48);
        row->addWidget(tab);
        tabGroup_->addTab(tab);
    }
    connect(tabGroup_, &TabGroup::chosen, this, [this](int index) {
        showTab(index);
        controller_->setTabSelected(index);
    });
    return bar;
}

void NotifView::showTab(int index) {
    tabGroup_->check(index);
    pages_->setCurrentIndex(index);
}

void NotifView::highlight(int tabSelected) {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setHighlighted(int(i) == tabSelected);
    }
}

// Every redraw of the screen asks each feed that is not exhausted for its next page.
void NotifView::loadFeeds() {
    controller_->mentionController().getNotifMentionList();
    controller_->projectController().getNotifProjectList();
    controller_->priorityController().getNotifPriorityList();
    controller_->acknowledgeController().getNotifAcknowledgeList();
}

}  // namespace tandrel
