/*
 * Puts one child into a scroll area and turns two gestures into callbacks. Scroll bar changes
 * reach onScrolled, which tells the direction from the previous value; wheel events are checked
 * for a pull before the base class scrolls with them. An empty callback is skipped.
 */
#include "app/core/base/paging_view.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tandrel {

PagingView::PagingView(QWidget* child, std::function<void()> onRefresh,
                       std::function<void()> onLoadNextPage, QWidget* parent)
    : QScrollArea(parent), onRefresh_(std::move(onRefresh)), onLoadNextPage_(std::move(onLoadNextPage)) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    column->addSpacing(kBottomSpace);
    // Takes up the spare height when the content is shorter than the viewport.
    column->addStretch();
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PagingView::onScrolled);
}

void PagingView::onScrolled(int value) {
    const bool towardEnd = value > lastValue_;
    lastValue_ = value;
    const int maximum = verticalScrollBar()->maximum();
    // With a maximum of 1000 the request starts at 750. A maximum of 0 means nothing can scroll,
    // and no page is asked for.
    if (towardEnd && maximum > 0 && value >= kLoadThreshold * maximum && onLoadNextPage_) {
        debouncer_.run(onLoadNextPage_);
    }
}

void PagingView::wheelEvent(QWheelEvent* event) {
    // A trackpad flick arrives as a stream of wheel events: it asks for one refresh.
    if (verticalScrollBar()->value() == 0 && event->angleDelta().y() > 0 && onRefresh_) {
        refreshDebouncer_.run(onRefresh_);
    }
    QScrollArea::wheelEvent(event);
}

}  // namespace tandrel
