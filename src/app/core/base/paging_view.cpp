#include "app/core/base/paging_view.h"

#include <QVBoxLayout>

namespace tandrel {

PagingView::PagingView(QWidget* child, std::function<void()> onRefresh,
                       std::function<void()> onLoadNextPage, QWidget* parent)
    : QScrollArea(parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    column->addSpacing(kBottomSpace);
    column->addStretch();
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new ScrollPaging(this, std::move(onRefresh), std::move(onLoadNextPage));
}

}  // namespace tandrel
