#pragma once

#include <QAbstractListModel>
#include <deque>
#include <functional>

#include "app/modules/notif/widget/notif_row.h"

namespace tandrel {

// The rows of one notification list. It follows a feed that grows page by page or starts
// again: rows are worked out only for the items that are new.
class NotifRowModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using MakeRow = std::function<NotifRow(size_t index)>;

    explicit NotifRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const NotifRow& row(int index) const { return rows_.at(size_t(index)); }

    // Matches the rows to a feed of `count` items: appends the new ones when it grew, builds
    // them all again when it shrank (a refresh).
    void sync(size_t count, const MakeRow& make);

  private:
    // A deque: pages append without moving the rows already there, so a long feed neither
    // copies its rows again on every page nor leaves the heap strewn with outgrown buffers.
    std::deque<NotifRow> rows_;
};

}  // namespace tandrel
