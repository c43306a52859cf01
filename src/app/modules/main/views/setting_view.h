#pragma once

#include <memory>

#include "app/core/base/base_view.h"

class QLabel;

namespace tandrel {

class MainController;

// "/setting": update notice, help, account deletion, the session start switch, logout and the
// version.
class SettingView : public BaseView {
    Q_OBJECT
  public:
    explicit SettingView(QWidget* parent = nullptr);

  private:
    SettingView(std::shared_ptr<MainController> controller, QWidget* parent);
    QWidget* buildBody();
    QWidget* buildUpdateRow();
    void refresh();

    std::shared_ptr<MainController> controller_;
    QWidget* updateRow_ = nullptr;
    QLabel* version_ = nullptr;
};

}  // namespace tandrel
