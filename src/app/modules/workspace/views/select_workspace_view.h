/*
 * Declares the page widget, which shares ownership of its controller and keeps raw pointers to the
 * list layout, the "Prev" button and the page label, all null at first.
 */
#pragma once

#include <memory>

#include "app/core/base/base_view.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tandrel {

class SelectWorkspaceController;

// "/select-workspace": the member's organizations three at a time, "Prev" and "Next".
class SelectWorkspaceView : public BaseView {
    Q_OBJECT
  public:
    explicit SelectWorkspaceView(QWidget* parent = nullptr);

  private:
    SelectWorkspaceView(std::shared_ptr<SelectWorkspaceController> controller, QWidget* parent);
    QWidget* buildBody();
    QWidget* buildPager();
    void showList();
    void showPrevious(bool enabled);

    // Shared, so the controller lives at least as long as this view.
    std::shared_ptr<SelectWorkspaceController> controller_;
    QVBoxLayout* list_ = nullptr;
    QPushButton* prev_ = nullptr;
    QLabel* page_ = nullptr;
};

}  // namespace tandrel
