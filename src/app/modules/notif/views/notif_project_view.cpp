#include "app/modules/notif/views/notif_project_view.h"

#include "app/core/helper/web_pages.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/notif/widget/item_notif_project.h"

namespace tandrel {

NotifProjectView::NotifProjectView(std::shared_ptr<NotifProjectController> feed,
                                   std::shared_ptr<NotifController> hub, QWidget* parent)
    : NotifFeedView(feed.get(), QStringLiteral("Task activity"), pagingOf(feed.get()), parent),
      feed_(std::move(feed)),
      hub_(std::move(hub)) {
    connect(feed_.get(), &NotifProjectController::listChanged, this, &NotifProjectView::showList);
    connect(this, &NotifFeedView::rowActivated, this, &NotifProjectView::open);
    showList();
    feed_->getNotifProjectList();
}

void NotifProjectView::showList() {
    const std::deque<NotifProject>& list = feed_->notifProjectList();
    model()->sync(list.size(), [&](size_t i) {
        return ItemNotifProject(list[i], int(i)).row(times_, i > 0 ? &list[i - 1] : nullptr);
    });
}

void NotifProjectView::open(int row) {
    const std::deque<NotifProject>& list = feed_->notifProjectList();
    if (row < 0 || size_t(row) >= list.size()) {
        return;
    }
    if (const auto& id = list[size_t(row)].id; id && !id->isEmpty()) {
        hub_->readProject(*id);
    }
    WebPages::openOrigin();
}

}  // namespace tandrel
