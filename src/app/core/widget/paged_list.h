#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/core/base/paging_view.h"

namespace tandrel {

class ListColumn;
class ListControllerSignals;

// A list controller's rows in a paging view: rebuilt whenever the list changes, refreshed by
// pulling down or with F5, asking for more near the end. Tab, Down and Up move between the rows.
class PagedList : public PagingView {
    Q_OBJECT
  public:
    PagedList(ListControllerSignals* source, std::function<std::vector<QWidget*>()> buildRows,
              const QString& emptyText, std::function<void()> onRefresh,
              std::function<void()> onLoadNextPage, QWidget* parent = nullptr);

    ListColumn* column() const { return column_; }
    // The field over the list (a search field): Down there reaches the first row, Up on the
    // first row goes back to it.
    void setFieldAbove(QWidget* field);

    // The shown items of a list controller as `Row`s built from (item, onTap). Refresh and
    // load-more go to the controller unless `onRefresh` or `onLoadNextPage` replace them.
    template <class Row, class Controller, class Item>
    static PagedList* of(const std::shared_ptr<Controller>& controller,
                         const std::vector<Item>& (Controller::*items)() const,
                         std::function<void(const Item&)> onTap, const QString& emptyText,
                         std::function<void()> onRefresh = {},
                         std::function<void()> onLoadNextPage = {}) {
        std::weak_ptr<Controller> weak = controller;
        if (!onRefresh) {
            onRefresh = [weak] {
                if (auto shared = weak.lock()) shared->onRefreshPage();
            };
        }
        if (!onLoadNextPage) {
            onLoadNextPage = [weak] {
                if (auto shared = weak.lock()) shared->onLoadNextPage();
            };
        }
        return new PagedList(
            controller.get(),
            [weak, items, onTap] {
                std::vector<QWidget*> rows;
                if (auto shared = weak.lock()) {
                    for (const Item& item : ((*shared).*items)()) {
                        rows.push_back(new Row(item, onTap));
                    }
                }
                return rows;
            },
            emptyText, std::move(onRefresh), std::move(onLoadNextPage));
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int focusedRow() const;
    void focusRow(int index);

    ListColumn* column_;
    QPointer<QWidget> fieldAbove_;
};

}  // namespace tandrel
