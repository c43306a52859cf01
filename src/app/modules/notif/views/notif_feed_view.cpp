#include "app/modules/notif/views/notif_feed_view.h"

#include "app/core/base/scroll_paging.h"
#include "app/core/utils/remote_images.h"
#include "app/modules/notif/widget/notif_row_delegate.h"
#include "app/modules/notif/widget/notif_row_list.h"

namespace tandrel {

NotifFeedView::NotifFeedView(BaseController* feed, const QString& name, Paging paging,
                             QWidget* parent)
    : BaseView(feed, parent),
      model_(new NotifRowModel(this)),
      images_(new RemoteImages(this)),
      list_(new NotifRowList) {
    setAccessibleName(name);
    list_->setAccessibleName(name);
    list_->setAccessibleDescription(QStringLiteral("Enter opens a notification, F5 refreshes"));
    list_->setModel(model_);
    list_->setItemDelegate(new NotifRowDelegate(images_, list_));
    connect(list_, &NotifRowList::rowActivated, this, &NotifFeedView::rowActivated);
    if (paging.onRefresh) {
        connect(list_, &NotifRowList::refreshRequested, this, paging.onRefresh);
    }
    connect(images_, &RemoteImages::loaded, list_->viewport(), qOverload<>(&QWidget::update));
    new ScrollPaging(list_, std::move(paging.onRefresh), std::move(paging.onLoadNextPage));
    setBody(list_);
}

}  // namespace tandrel
