/*
 * Turns three ways of opening a row into one rowActivated signal: a click, a key press on the
 * current row, and a selection set from outside the view. The last is cleared as soon as it is
 * seen, so the same row can be opened that way again.
 */
#include "app/modules/notif/widget/notif_row_list.h"

#include <QKeyEvent>

namespace tandrel {

NotifRowList::NotifRowList(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit rowActivated(index.row()); });
}

void NotifRowList::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    // QListView::setModel() installs a new selection model, so the connection has to follow it and
    // be made again for each model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) { onSelected(selected); });
}

// Clicks and keys move the current row only; a selection comes from elsewhere.
QItemSelectionModel::SelectionFlags NotifRowList::selectionCommand(const QModelIndex&,
                                                                   const QEvent*) const {
    return QItemSelectionModel::NoUpdate;
}

void NotifRowList::onSelected(const QItemSelection& selected) {
    // clearSelection() below raises selectionChanged a second time with nothing newly selected;
    // this return ends that nested call.
    if (selected.isEmpty()) {
        return;
    }
    const int row = selected.indexes().value(0).row();
    selectionModel()->clearSelection();
    emit rowActivated(row);
}

void NotifRowList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        currentIndex().isValid()) {
        emit rowActivated(currentIndex().row());
        return;
    }
    if (key == Qt::Key_F5) {
        emit refreshRequested();
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace tandrel
