#pragma once

#include <QObject>
#include <functional>

#include "app/core/utils/debouncer.h"

class QAbstractScrollArea;

namespace tandrel {

// The paging rule of a scrollable list: scrolling toward the end past 75 % of the extent asks
// for the next page through a 500 ms debouncer; scrolling up at the very top ("pulling") asks
// for a refresh through a debouncer of its own.
class ScrollPaging : public QObject {
    Q_OBJECT
public:
    ScrollPaging(QAbstractScrollArea* area, std::function<void()> onRefresh,
                 std::function<void()> onLoadNextPage);

    static constexpr double kLoadThreshold = 0.75;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onScrolled(int value);

    QAbstractScrollArea* area_;
    std::function<void()> onRefresh_;
    std::function<void()> onLoadNextPage_;
    Debouncer debouncer_;
    Debouncer refreshDebouncer_;
    int lastValue_ = 0;
};

}  // namespace tandrel
