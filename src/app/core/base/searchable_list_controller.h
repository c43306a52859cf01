#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "app/core/base/list_controller_signals.h"
#include "app/core/base/paging_controller.h"

namespace tandrel {

// A list that arrives whole in one answer, shown through a local search. The answer of a load
// started before a refresh (or before a newer load) is dropped when it arrives.
template <class Item>
class SearchableListController : public ListControllerSignals {
  public:
    using Fetch = std::function<QCoro::Task<std::vector<Item>>()>;

    // Every item of the last successful load, in the service's order; a failed load keeps them.
    const std::vector<Item>& allItems() const { return all_; }
    // The items matching the search text.
    const std::vector<Item>& shownItems() const { return shown_; }
    const QString& searchText() const { return searchText_; }
    const PagingController<Item>& paging() const { return paging_; }

    void search(const QString& query) {
        searchText_ = query;
        const QString needle = query.toLower();
        shown_.clear();
        for (const Item& item : all_) {
            if (needle.isEmpty() || matches(item, needle)) {
                shown_.push_back(item);
            }
        }
        emit listChanged();
    }

    void onLoadNextPage() {
        logger_->info(QStringLiteral("On load next"));
        load();
    }

    void onRefreshPage() {
        paging_.initRefresh();
        load();
    }

  protected:
    // Loads the list the controller's own way.
    virtual void load() = 0;
    // Whether the item matches the lower-cased, non-empty search text.
    virtual bool matches(const Item& item, const QString& lowerQuery) const = 0;

    // Loads unless a load runs or the list is complete.
    QCoro::Task<void> fetchIfIdle(Fetch fetch) {
        if (paging_.canFetch()) {
            co_await run(std::move(fetch));
        }
    }

    // Drops whatever is loaded or loading and loads again.
    QCoro::Task<void> fetchAfresh(Fetch fetch) {
        paging_.initRefresh();
        co_await run(std::move(fetch));
    }

  private:
    QCoro::Task<void> run(Fetch fetch) {
        QPointer<SearchableListController> guard(this);
        paging_.setLoading(true);
        const quint64 generation = paging_.generation();
        // Named outside the await: GCC 12 destroys a capturing lambda of a co_await expression
        // twice.
        std::function<void(const std::vector<Item>&)> onList =
            [this, generation](const std::vector<Item>& items) {
                if (paging_.generation() == generation) {
                    receive(items);
                }
            };
        co_await callDataService<std::vector<Item>>(fetch(), std::move(onList));
        if (guard && !guard->isClosed() && paging_.generation() == generation) {
            paging_.setLoading(false);
        }
    }

    void receive(const std::vector<Item>& items) {
        const auto received = qsizetype(items.size());
        // The whole list comes in one answer, so every answer completes it.
        if (paging_.isLastPageFor(received, received)) {
            paging_.appendLastPage(items);
        } else {
            paging_.appendPage(items);
        }
        // A load shows everything again; the search field keeps its text.
        all_.assign(paging_.items().begin(), paging_.items().end());
        shown_ = all_;
        emit listChanged();
    }

    PagingController<Item> paging_;
    std::vector<Item> all_;
    std::vector<Item> shown_;
    QString searchText_;
};

}  // namespace tandrel
