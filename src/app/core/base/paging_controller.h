#pragma once

#include <QtGlobal>
#include <deque>
#include <vector>

namespace tandrel {

// The state of one paged list: items so far, the page to ask for next, and the two flags. The
// items live in a deque: a page appends without moving those before it, and a long list holds
// no spare capacity.
template <class T>
class PagingController {
public:
    using Items = std::deque<T>;

    const Items& items() const { return items_; }
    int pageNumber() const { return pageNumber_; }
    bool isLoading() const { return loading_; }
    bool isLastPage() const { return lastPage_; }
    // A fetch may start only when no page request runs and the end has not been reached.
    bool canFetch() const { return !loading_ && !lastPage_; }

    void setLoading(bool loading) { loading_ = loading; }

    void initRefresh() {
        items_.clear();
        pageNumber_ = 1;
        loading_ = false;
        lastPage_ = false;
        ++generation_;
    }

    void appendPage(const std::vector<T>& page) {
        items_.insert(items_.end(), page.begin(), page.end());
        ++pageNumber_;
    }

    void appendLastPage(const std::vector<T>& page) {
        items_.insert(items_.end(), page.begin(), page.end());
        lastPage_ = true;
    }

    // Whether a page of `pageSize` items completes a list of `total` items.
    bool isLastPageFor(qsizetype pageSize, qsizetype total) const {
        return qsizetype(items_.size()) + pageSize >= total;
    }

    // Changes with every refresh, so a page requested before it can be recognised and dropped.
    quint64 generation() const { return generation_; }

private:
    Items items_;
    int pageNumber_ = 1;
    bool loading_ = false;
    bool lastPage_ = false;
    quint64 generation_ = 0;
};

}  // namespace tandrel
