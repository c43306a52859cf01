#pragma once

#include <QStyledItemDelegate>

namespace tandrel {

class RemoteImages;
struct NotifRow;

// Draws and measures the rows of a notification list (chat rows and task-activity rows with
// their day headers), so a list of thousands of rows needs no widget per row.
class NotifRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit NotifRowDelegate(RemoteImages* images, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int chatHeight(const NotifRow& row, int width, const QFont& base) const;
    int activityHeight(const NotifRow& row, int width, const QFont& base) const;
    int headerHeight(const NotifRow& row, const QFont& base) const;
    void paintChat(QPainter& painter, const QRect& area, const NotifRow& row) const;
    void paintActivity(QPainter& painter, const QRect& area, const NotifRow& row) const;
    void paintBackground(QPainter& painter, const QRect& area, const NotifRow& row,
                         const QStyleOptionViewItem& option) const;
    void paintAvatar(QPainter& painter, const QPoint& topLeft, const NotifRow& row) const;

    RemoteImages* images_;
};

}  // namespace tandrel
