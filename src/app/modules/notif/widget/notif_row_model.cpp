/*
 * Holds finished rows for a list view and serves each one as a single text. sync() is the only
 * writer: it compares the feed's length with the rows held and either rebuilds, appends or does
 * nothing.
 */
#include "app/modules/notif/widget/notif_row_model.h"

namespace tandrel {

NotifRowModel::NotifRowModel(QObject* parent) : QAbstractListModel(parent) {}

int NotifRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant NotifRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        return rows_[size_t(index.row())].accessibleText();
    }
    return {};
}

Qt::ItemFlags NotifRowModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void NotifRowModel::sync(size_t count, const MakeRow& make) {
    if (count < rows_.size()) {
        beginResetModel();
        rows_.clear();
        for (size_t i = 0; i < count; ++i) {
            rows_.push_back(make(i));
        }
        endResetModel();
        return;
    }
    if (count == rows_.size()) {
        return;
    }
    // The last row is inclusive and both numbers are taken before anything is added: growing from
    // 20 rows to 30 announces rows 20 to 29.
    beginInsertRows({}, int(rows_.size()), int(count) - 1);
    for (size_t i = rows_.size(); i < count; ++i) {
        rows_.push_back(make(i));
    }
    endInsertRows();
}

}  // namespace tandrel
