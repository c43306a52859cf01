#include "app/core/widget/paged_list.h"

#include <QShortcut>

#include "app/core/base/list_controller_signals.h"
#include "app/core/widget/list_column.h"

namespace tandrel {

PagedList::PagedList(ListControllerSignals* source,
                     std::function<std::vector<QWidget*>()> buildRows, const QString& emptyText,
                     std::function<void()> onRefresh, std::function<void()> onLoadNextPage,
                     QWidget* parent)
    : PagingView(new ListColumn(std::move(buildRows), emptyText), onRefresh,
                 std::move(onLoadNextPage), parent) {
    column_ = widget()->findChild<ListColumn*>();
    connect(source, &ListControllerSignals::listChanged, column_, &ListColumn::rebuild);
    // Pulling down is a wheel gesture; the keyboard refreshes with F5.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [onRefresh = std::move(onRefresh)] {
        if (onRefresh) {
            onRefresh();
        }
    });
}

}  // namespace tandrel
