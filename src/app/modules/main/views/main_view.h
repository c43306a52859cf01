#pragma once

#include <QWidget>

namespace tandrel {

class MainTabView;

// "/main": the header with the member and workspace on top, the file tabs below.
class MainView : public QWidget {
    Q_OBJECT
  public:
    explicit MainView(QWidget* parent = nullptr);

    MainTabView* tabView() const { return tabView_; }

  private:
    MainTabView* tabView_;
};

}  // namespace tandrel
