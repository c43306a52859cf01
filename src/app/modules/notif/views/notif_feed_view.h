#pragma once

#include <functional>

#include "app/core/base/base_view.h"
#include "app/modules/notif/widget/notif_row_model.h"

namespace tandrel {

class NotifRowList;
class RemoteImages;

// One paged notification list: rows drawn by a delegate over a model, paged as the member
// scrolls, refreshed by pulling at the top (or F5).
class NotifFeedView : public BaseView {
    Q_OBJECT
  public:
    struct Paging {
        std::function<void()> onRefresh;
        std::function<void()> onLoadNextPage;
    };

    NotifFeedView(BaseController* feed, const QString& name, Paging paging,
                  QWidget* parent = nullptr);

    // Paging through a feed controller's refresh and next-page operations.
    template <class Feed>
    static Paging pagingOf(Feed* feed) {
        return {[feed] { feed->onRefreshPage(); }, [feed] { feed->onLoadNextPage(); }};
    }

    NotifRowList* list() const { return list_; }
    NotifRowModel* model() const { return model_; }

  signals:
    void rowActivated(int row);

  private:
    NotifRowModel* model_;
    RemoteImages* images_;
    NotifRowList* list_;
};

}  // namespace tandrel
