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
    area->viewport()->installEventFilter(this);
}

void ScrollPaging::onScrolled(int value) {
    const bool towardEnd = value > lastValue_;
    lastValue_ = value;
    const int maximum = area_->verticalScrollBar()->maximum();
    if (towardEnd && maximum > 0 && value >= kLoadThreshold * maximum && onLoadNextPage_) {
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
