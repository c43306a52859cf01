#pragma once

#include <QListView>

namespace tandrel {

// The list of a notification feed. A row is opened by a click, by Enter or Space on the
// current row, or by the accessibility tree's action on it; F5 asks for a refresh. Rows are
// never left selected: selecting one is how assistive tools open it.
class NotifRowList : public QListView {
    Q_OBJECT
  public:
    explicit NotifRowList(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

  signals:
    void rowActivated(int row);
    void refreshRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    void onSelected(const QItemSelection& selected);
};

}  // namespace tandrel
