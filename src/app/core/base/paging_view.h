#pragma once

#include <QScrollArea>
#include <functional>

#include "app/core/utils/debouncer.h"

namespace tandrel {

// A vertical scroll view with 200 px of blank space below its child. Scrolling toward the end
// past 75 % of the extent asks for the next page through a 500 ms debouncer; scrolling up at
// the very top ("pulling") asks for a refresh through a debouncer of its own.
class PagingView : public QScrollArea {
    Q_OBJECT
public:
    PagingView(QWidget* child, std::function<void()> onRefresh, std::function<void()> onLoadNextPage,
               QWidget* parent = nullptr);

    static constexpr double kLoadThreshold = 0.75;
    static constexpr int kBottomSpace = 200;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void onScrolled(int value);

    std::function<void()> onRefresh_;
    std::function<void()> onLoadNextPage_;
    Debouncer debouncer_;
    Debouncer refreshDebouncer_;
    int lastValue_ = 0;
};

}  // namespace tandrel
