#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/core/base/paging_controller.h"
#include "app/data/data_layer.h"
#include "app/data/model/request/notif_page_params.h"
#include "app/data/model/response/notif_list_response.h"
#include "app/data/repository/notif_repository.h"
#include "app/modules/notif/controllers/notif_feed_signals.h"

namespace tandrel {

// One notification feed loaded page by page. A page that was requested before a refresh is
// dropped when it arrives, so the refreshed list holds each item once.
template <class Item>
class NotifFeedController : public NotifFeedSignals {
  public:
    using Response = NotifListResponse<Item>;
    using Fetch = std::function<QCoro::Task<Response>(NotifRepository&, NotifPageParams)>;

    NotifFeedController(int perPage, Fetch fetch, QObject* parent = nullptr)
        : NotifFeedSignals(parent),
          repository_(findDataLayer<NotifRepository>("NotifRepository")),
          perPage_(perPage),
          fetch_(std::move(fetch)) {}

    const std::deque<Item>& items() const { return paging_.items(); }
    const PagingController<Item>& paging() const { return paging_; }
    int perPage() const { return perPage_; }

    void onLoadNextPage() {
        logger_->info(QStringLiteral("On load next"));
        loadPage();
    }

    void onRefreshPage() {
        paging_.initRefresh();
        emit listChanged();
        loadPage();
    }

  protected:
    QCoro::Task<void> loadPage() {
        if (!paging_.canFetch()) {
            co_return;
        }
        QPointer<NotifFeedController> guard(this);
        paging_.setLoading(true);
        const quint64 generation = paging_.generation();
        NotifPageParams params;
        params.page = paging_.pageNumber();
        params.perPage = perPage_;
        auto repository = repository_;
        // Named outside the await: GCC 12 destroys a capturing lambda of a co_await expression
        // twice.
        std::function<void(const Response&)> onPage = [this, generation](const Response& response) {
            if (paging_.generation() == generation) {
                onPageReceived(response);
            }
        };
        co_await callDataService<Response>(fetch_(*repository, params), std::move(onPage));
        if (guard && !guard->isClosed() && paging_.generation() == generation) {
            paging_.setLoading(false);
        }
    }

    // Runs the feed's own success handler.
    virtual void onPageReceived(const Response& response) = 0;

    void appendReceived(const Response& response) {
        if (paging_.isLastPageFor(qsizetype(response.items.size()), response.meta.total)) {
            paging_.appendLastPage(response.items);
        } else {
            paging_.appendPage(response.items);
        }
        emit listChanged();
    }

  private:
    std::shared_ptr<NotifRepository> repository_;
    int perPage_;
    Fetch fetch_;
    PagingController<Item> paging_;
};

}  // namespace tandrel
