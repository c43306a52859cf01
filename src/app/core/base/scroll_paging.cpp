#include "app/core/base/scroll_paging.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace tandrel {

ScrollPaging::ScrollPaging(QAbstractScrollArea* area, std::function<void()> onRefresh,
                           std::function<void()> onLoadNextPage)
    : QObject(area), area_(area), onRefresh_(std::move(onRefresh)),
      onLoadNextPage_(std::move(onLoadNextPage)) {
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollPaging::onScrolled);
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { onRangeChanged(maximum); });
    area->viewport()->installEventFilter(this);
}

void ScrollPaging::onScrolled(int value) {
    towardEnd_ = value > lastValue_;
    lastValue_ = value;
    if (towardEnd_) {
        askIfNearTheEnd(value, area_->verticalScrollBar()->maximum());
    }
}

void ScrollPaging::onRangeChanged(int maximum) {
    // A page asked for while the last one was still coming is dropped; when that page is laid
    // out, the member may sit in the last quarter already, or at the very end with no scroll
    // left to ask again. The bar has not yet moved its value into the new range.
    if (towardEnd_) {
        askIfNearTheEnd(qMin(area_->verticalScrollBar()->value(), maximum), maximum);
    }
}

void ScrollPaging::askIfNearTheEnd(int value, int maximum) {
    if (maximum > 0 && value >= kLoadThreshold * maximum && onLoadNextPage_) {
        debouncer_.run(onLoadNextPage_);
    }
}

bool ScrollPaging::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && area_->verticalScrollBar()->value() == 0 &&
        static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 && onRefresh_) {
        // A trackpad flick arrives as a stream of wheel events: it asks for one refresh.
        refreshDebouncer_.run(onRefresh_);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tandrel
