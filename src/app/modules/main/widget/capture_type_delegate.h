#pragma once

#include <QStyledItemDelegate>

namespace tandrel {

// One capture type in the picker's list: icon, text and, under it, the description; a thin
// divider under entries that ask for one.
class CaptureTypeDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kDescriptionRole = Qt::UserRole + 1;
    static constexpr int kDividerRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tandrel
