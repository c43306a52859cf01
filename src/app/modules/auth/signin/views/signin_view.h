/*
 * Declares a scrolling sign-in form that shares ownership of its controller and keeps pointers to
 * both input fields, so that validation results can reach them later.
 */
#pragma once

#include <memory>

#include "app/core/base/base_view.h"

namespace tandrel {

class FormField;
class SigninController;

// "/signin": Google, Apple (macOS), or e-mail and password.
class SigninView : public BaseView {
    Q_OBJECT
  public:
    explicit SigninView(QWidget* parent = nullptr);

  private:
    SigninView(std::shared_ptr<SigninController> controller, QWidget* parent);
    QWidget* buildBody();
    QWidget* buildForm();

    std::shared_ptr<SigninController> controller_;
    FormField* email_ = nullptr;
    FormField* password_ = nullptr;
};

}  // namespace tandrel
