#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tandrel {

// A column of rows made afresh by `buildRows` on every rebuild, with a line under each row and
// a grey text when there is no row.
class ListColumn : public QWidget {
    Q_OBJECT
  public:
    ListColumn(std::function<std::vector<QWidget*>()> buildRows, const QString& emptyText,
               QWidget* parent = nullptr);

    void rebuild();
    int rowCount() const { return int(rows_.size()); }
    QWidget* row(int index) const { return rows_.at(std::size_t(index)); }

  private:
    std::function<std::vector<QWidget*>()> buildRows_;
    QVBoxLayout* column_;
    QLabel* empty_;
    std::vector<QWidget*> rows_;
    std::vector<QWidget*> lines_;
};

}  // namespace tandrel
