/*
 * Declares the state behind the sign-up form: three typed texts, two independent visibility flags
 * and a login status read from storage on construction. The toggles change a flag and signal it,
 * while the texts are plain members.
 */
#pragma once

#include <QString>

#include "app/core/base/base_controller.h"
#include "platform/storage_box.h"

namespace tandrel {

// The sign-up screen's state. Its fields are sent nowhere.
class SignupController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool loginStatus READ loginStatus NOTIFY loginStatusChanged)
    Q_PROPERTY(bool passwordVisible READ passwordVisible NOTIFY passwordVisibleChanged)
    Q_PROPERTY(bool passwordConfirmationVisible READ passwordConfirmationVisible NOTIFY
                   passwordConfirmationVisibleChanged)
  public:
    static constexpr const char* kBoxName = "My Storage";

    SignupController();

    bool loginStatus() const { return loginStatus_; }
    bool passwordVisible() const { return passwordVisible_; }
    bool passwordConfirmationVisible() const { return passwordConfirmationVisible_; }
    void togglePassword();
    void togglePasswordConfirmation();

    // Written directly by the view as the user types; no signal tells of a change.
    QString email;
    QString password;
    QString passwordConfirmation;

    void onClose() override;

  signals:
    void loginStatusChanged(bool status);
    void passwordVisibleChanged(bool visible);
    void passwordConfirmationVisibleChanged(bool visible);

  private:
    // Borrowed, so the box must outlive the controller.
    StorageBox& box_;
    bool loginStatus_ = false;
    // Starts hidden, matching a new secret FormField.
    bool passwordVisible_ = false;
    bool passwordConfirmationVisible_ = false;
};

}  // namespace tandrel
