#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "app/core/base/base_controller.h"
#include "app/core/helper/desktop_oauth_manager.h"
#include "app/data/model/response/signin_response.h"
#include "app/data/repository/auth_repository.h"
#include "platform/storage_box.h"

namespace tandrel {

// The sign-in screen's logic: e-mail and password, Google through the browser, Apple on macOS.
class SigninController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool passwordVisible READ passwordVisible NOTIFY passwordVisibleChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY validationChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY validationChanged)
  public:
    static constexpr int kMinLength = 8;

    SigninController();
    ~SigninController() override;

    void setEmail(const QString& text) { email_ = text; }
    void setPassword(const QString& text) { password_ = text; }
    const QString& email() const { return email_; }
    const QString& password() const { return password_; }

    bool passwordVisible() const { return passwordVisible_; }
    void togglePassword();

    // Validators: the error text, or an empty text when valid.
    static QString checkUsername(const QString& text);
    static QString checkPassword(const QString& text);
    const QString& emailError() const { return emailError_; }
    const QString& passwordError() const { return passwordError_; }
    // Runs both validators and publishes their texts; true when both pass.
    bool validate();

    void login();
    void loginGoogle(const QString& idToken);
    void loginApple(const QString& identityToken, const QString& userIdentifier);

    // The buttons: the browser flow, then the service sign-in (failures end quietly).
    void signinWithGoogle();
    void signinWithApple();

    // The Google flow of the latest press, or null before the first.
    DesktopOAuthManager* oauthManager() const { return oauth_; }

  signals:
    void passwordVisibleChanged(bool visible);
    void validationChanged();

  private:
    QCoro::Task<void> runGoogleFlow();
    QCoro::Task<void> runAppleFlow();
    void signinWith(QCoro::Task<SigninResponse> call);
    void _handleSigninResponseSuccess(const SigninResponse& response);

    StorageBox& box_;
    std::shared_ptr<AuthRepository> authRepository_;
    QString email_;
    QString password_;
    bool passwordVisible_ = false;
    QString emailError_;
    QString passwordError_;
    QPointer<DesktopOAuthManager> oauth_;
};

}  // namespace tandrel
