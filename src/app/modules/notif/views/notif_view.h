#pragma once

#include <array>
#include <memory>

#include "app/core/base/base_view.h"

class QStackedWidget;

namespace tandrel {

class NotifController;
class NotifFeedView;
class NotifTab;
class TabGroup;

// "/notif": the title bar, the four tabs with their unread badges and the four lists.
class NotifView : public BaseView {
    Q_OBJECT
  public:
    explicit NotifView(QWidget* parent = nullptr);
    explicit NotifView(std::shared_ptr<NotifController> controller, QWidget* parent = nullptr);

    NotifTab* tab(int index) const { return tabs_.at(size_t(index)); }
    NotifFeedView* feedView(int index) const { return feeds_.at(size_t(index)); }
    QStackedWidget* pages() const { return pages_; }

  private:
    QWidget* buildTabBar();
    void showTab(int index);
    void highlight(int tabSelected);
    void loadFeeds();

    std::shared_ptr<NotifController> controller_;
    std::array<NotifTab*, 4> tabs_{};
    TabGroup* tabGroup_ = nullptr;
    std::array<NotifFeedView*, 4> feeds_{};
    QStackedWidget* pages_ = nullptr;
};

}  // namespace tandrel
