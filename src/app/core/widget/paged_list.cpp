/*
 * Joins a paging view to a column of rows and adds keyboard use. The source's change signal
 * rebuilds the column, while refresh and next page go out through the callbacks. Arrow keys a row
 * leaves alone reach keyPressEvent, and those typed in the field above are caught by the event
 * filter. The current row isn't stored but found from the focused widget each time, so a rebuild
 * leaves no stale index.
 */
#include "app/core/widget/paged_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

#include "app/core/base/list_controller_signals.h"
#include "app/core/widget/list_column.h"

namespace tandrel {

// onRefresh is passed to the base without a move because the shortcut needs it too; moving it
// there could leave the key with an empty callback.
PagedList::PagedList(ListControllerSignals* source,
                     std::function<std::vector<QWidget*>()> buildRows, const QString& emptyText,
                     std::function<void()> onRefresh, std::function<void()> onLoadNextPage,
                     QWidget* parent)
    : PagingView(new ListColumn(std::move(buildRows), emptyText), onRefresh,
                 std::move(onLoadNextPage), parent) {
    // The column was created in the initialiser list and handed to the base, so it has to be
    // looked up here.
    column_ = widget()->findChild<ListColumn*>();
    // The rows take the focus, not the frame around them.
    setFocusPolicy(Qt::NoFocus);
    connect(source, &ListControllerSignals::listChanged, column_, &ListColumn::rebuild);
    // Pulling down is a wheel gesture; the keyboard refreshes with F5.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    // The key works while the focus is anywhere inside this list, and doesn't act for focus
    // elsewhere in the window.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [onRefresh = std::move(onRefresh)] {
        if (onRefresh) {
            onRefresh();
        }
    });
}

void PagedList::setFieldAbove(QWidget* field) {
    // Only one field is watched at a time. The pointer turns null if the old field was deleted, so
    // the filter is removed only from a live widget.
    if (fieldAbove_) {
        fieldAbove_->removeEventFilter(this);
    }
    fieldAbove_ = field;
    if (field) {
        field->installEventFilter(this);
    }
}

int PagedList::focusedRow() const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; focus && i < column_->rowCount(); ++i) {
        const QWidget* row = column_->row(i);
        // The focus may sit on a child inside the row, hence the ancestor test.
        if (row == focus || row->isAncestorOf(focus)) {
            return i;
        }
    }
    return -1;
}

void PagedList::focusRow(int index) {
    // The index must be a valid row, since row() throws when it is out of range; the callers check
    // this first.
    QWidget* row = column_->row(index);
    row->setFocus(Qt::TabFocusReason);
    ensureWidgetVisible(row);
}

// Keys a row leaves alone come here.
void PagedList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int current = focusedRow();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && current >= 0 &&
        event->modifiers() == Qt::NoModifier) {
        // The key is accepted even when there is nowhere to go, so the base class doesn't get it:
        // with 3 rows, Down on row 2 changes nothing.
        if (key == Qt::Key_Down && current + 1 < column_->rowCount()) {
            focusRow(current + 1);
        } else if (key == Qt::Key_Up && current > 0) {
            focusRow(current - 1);
        } else if (key == Qt::Key_Up && fieldAbove_) {
            fieldAbove_->setFocus(Qt::BacktabFocusReason);
        }
        event->accept();
        return;
    }
    PagingView::keyPressEvent(event);
}

bool PagedList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fieldAbove_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With no rows, Down isn't taken and goes on to the field.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier &&
            column_->rowCount() > 0) {
            focusRow(0);
            return true;
        }
    }
    return PagingView::eventFilter(watched, event);
}

}  // namespace tandrel
