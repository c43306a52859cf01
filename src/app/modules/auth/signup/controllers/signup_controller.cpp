/*
 * Holds the sign-up form's state and announces each visibility change with the new value.
 */
#include "app/modules/auth/signup/controllers/signup_controller.h"

namespace tandrel {

SignupController::SignupController() : box_(StorageBox::open(QString::fromLatin1(kBoxName))) {
    const auto status = box_.read(QStringLiteral("status"));
    // Only a stored boolean true counts; a missing entry or the text "true" gives false.
    loginStatus_ = status && status->is_boolean() && status->get<bool>();
}

void SignupController::togglePassword() {
    passwordVisible_ = !passwordVisible_;
    emit passwordVisibleChanged(passwordVisible_);
}

void SignupController::togglePasswordConfirmation() {
    passwordConfirmationVisible_ = !passwordConfirmationVisible_;
    emit passwordConfirmationVisibleChanged(passwordConfirmationVisible_);
}

void SignupController::onClose() {
    // Drops the typed texts before the base class closes.
    email.clear();
    password.clear();
    passwordConfirmation.clear();
    BaseController::onClose();
}

}  // namespace tandrel
