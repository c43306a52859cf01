#pragma once

#include <QObject>
#include <functional>

#include "app/core/utils/debouncer.h"

class QAbstractScrollArea;

namespace tandrel {

// The paging rule of a scrollable list: scrolling toward the end past 75 % of the extent asks
// for the next page through a 500 ms debouncer; so does a change of the extent that leaves a
// member who last scrolled toward the end in that last quarter (a short page laid out under
// them, a taller window). Scrolling up at the very top ("pulling") asks for a refresh through
// a debouncer of its own.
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
    void onRangeChanged(int maximum);
    void askIfNearTheEnd(int value, int maximum);

    QAbstractScrollArea* area_;
    std::function<void()> onRefresh_;
    std::function<void()> onLoadNextPage_;
    Debouncer debouncer_;
    Debouncer refreshDebouncer_;
    int lastValue_ = 0;
    bool towardEnd_ = false;
};

}  // namespace tandrel
