#pragma once

#include <memory>

#include "app/core/base/base_view.h"

namespace tandrel {

class SignupController;

// "/signup": e-mail, password and confirmation (sent nowhere).
class SignupView : public BaseView {
    Q_OBJECT
  public:
    explicit SignupView(QWidget* parent = nullptr);

  private:
    SignupView(std::shared_ptr<SignupController> controller, QWidget* parent);
    QWidget* buildBody();

    std::shared_ptr<SignupController> controller_;
};

}  // namespace tandrel
