#pragma once

#include <QScrollArea>
#include <functional>

#include "app/core/base/scroll_paging.h"

namespace tandrel {

// A vertical scroll view with 200 px of blank space below its child, paged by ScrollPaging.
class PagingView : public QScrollArea {
    Q_OBJECT
public:
    PagingView(QWidget* child, std::function<void()> onRefresh, std::function<void()> onLoadNextPage,
               QWidget* parent = nullptr);

    static constexpr double kLoadThreshold = ScrollPaging::kLoadThreshold;
    static constexpr int kBottomSpace = 200;
};

}  // namespace tandrel
