/*
 * Every query about children starts from shownPage(), so the count, the lookup by index, the
 * reverse lookup and the hit test agree on the same single page, or on none.
 */
#include "platform/accessible/stacked_pages_accessible.h"

#include <QStackedWidget>

namespace tandrel {

StackedPagesAccessible::StackedPagesAccessible(QStackedWidget* stack)
    : QAccessibleWidget(stack, QAccessible::LayeredPane) {
    // Another page on show means other children: tell whoever reads the tree.
    QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack] {
        QAccessibleEvent event(stack, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    });
}

QWidget* StackedPagesAccessible::shownPage() const {
    auto* stack = static_cast<QStackedWidget*>(widget());
    QWidget* page = stack->currentWidget();
    // isHidden() asks about the page's own flag, unlike isVisible(), so the page still counts
    // while a window around it is not shown.
    return page && !page->isHidden() ? page : nullptr;
}

int StackedPagesAccessible::childCount() const { return shownPage() ? 1 : 0; }

QAccessibleInterface* StackedPagesAccessible::child(int index) const {
    QWidget* page = shownPage();
    return index == 0 && page ? QAccessible::queryAccessibleInterface(page) : nullptr;
}

int StackedPagesAccessible::indexOfChild(const QAccessibleInterface* child) const {
    QWidget* page = shownPage();
    return child && page && child->object() == page ? 0 : -1;
}

QAccessibleInterface* StackedPagesAccessible::childAt(int x, int y) const {
    QWidget* page = shownPage();
    // x and y are screen coordinates, so the point is mapped into the page before it is compared
    // with the page's own rectangle.
    if (!page || !widget()->isVisible() || !page->rect().contains(page->mapFromGlobal(QPoint(x, y)))) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(page);
}

}  // namespace tandrel
