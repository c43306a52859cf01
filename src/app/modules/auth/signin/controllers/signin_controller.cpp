/*
 * Runs the three ways to sign in and brings them together. The password form, Google and Apple
 * each end in a repository call given to signinWith(), and a successful answer goes to
 * _handleSigninResponseSuccess(), which stores the user and the next start page and then changes
 * the route. The Google and Apple flows are coroutines that can outlast the screen, so after each
 * wait they check a guarded pointer before touching the controller.
 */
#include "app/modules/auth/signin/controllers/signin_controller.h"

#include <QTimer>
#include <stdexcept>

#include "app/core/helper/apple_sign_in.h"
#include "app/core/helper/session_reset.h"
#include "app/data/data_layer.h"
#include "app/data/local/initial_page.h"
#include "flavors/settings.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/url_launcher.h"

namespace tandrel {

// The OAuth manager is a child of this controller and is destroyed with it; the QPointer oauth_
// then reads as null.
SigninController::SigninController()
    : box_(StorageBox::open()),
      authRepository_(findDataLayer<AuthRepository>("AuthRepository")),
      oauth_(new DesktopOAuthManager(LoginProvider::google, this)) {}

SigninController::~SigninController() = default;

void SigninController::togglePassword() {
    passwordVisible_ = !passwordVisible_;
    emit passwordVisibleChanged(passwordVisible_);
}

// Tests the length alone: 7 characters give the error text, 8 give an empty one.
QString SigninController::checkUsername(const QString& text) {
    return text.length() < kMinLength ? QStringLiteral("Email min 8 characters") : QString();
}

QString SigninController::checkPassword(const QString& text) {
    return text.length() < kMinLength ? QStringLiteral("Password min 8 characters") : QString();
}

// Both validators run before the result is formed, so both fields show their errors at once. The
// signal is sent on success too, which clears texts left from an earlier try.
bool SigninController::validate() {
    emailError_ = checkUsername(email_);
    passwordError_ = checkPassword(password_);
    emit validationChanged();
    return emailError_.isEmpty() && passwordError_.isEmpty();
}

void SigninController::login() {
    if (!validate()) {
        return;
    }
    signinWith(authRepository_->signin(SigninParams{email_, password_}));
}

void SigninController::loginGoogle(const QString& idToken) {
    signinWith(authRepository_->signinGoogle(SigninGoogleParams{idToken}));
}

void SigninController::loginApple(const QString& identityToken, const QString& userIdentifier) {
    signinWith(authRepository_->signinApple(SigninAppleParams{identityToken, userIdentifier}));
}

// The answer may arrive after the controller is gone, so the callback holds a QPointer and drops
// the answer when it is null.
void SigninController::signinWith(QCoro::Task<SigninResponse> call) {
    QPointer<SigninController> guard(this);
    callDataService<SigninResponse>(std::move(call), [guard](const SigninResponse& response) {
        if (guard) {
            guard->_handleSigninResponseSuccess(response);
        }
    });
}

// A missing message throws before anything is stored or shown. A message without a user is
// accepted and leaves the stored "user" entry as it was. The start page is stored before the route
// changes, so it is already in place when the new page is built.
void SigninController::_handleSigninResponseSuccess(const SigninResponse& response) {
    if (!response.message) {
        throw std::invalid_argument("the sign-in answer has no \"message\"");
    }
    if (response.message->user) {
        box_.write(QStringLiteral("user"), response.message->user->toJson());
    }
    SessionReset::storeInitialPage(box_, toString(INITIALPAGE::SELECT_WORKSPACE));
    Notices::instance().show(response.status.value_or(QString()),
                             response.messageTitle.value_or(QString()), Notices::kGreen);
    Router::instance().toNamed(QStringLiteral("/select-workspace"));
}

void SigninController::signinWithGoogle() {
    logger_->info(QStringLiteral("signin with google"));
    runGoogleFlow();
}

// Both pointers are taken before the wait, since no member may be read after it until guard is
// known to be set. The pointer to the manager is checked as well, because it can be null.
QCoro::Task<void> SigninController::runGoogleFlow() {
    QPointer<SigninController> guard(this);
    QPointer<DesktopOAuthManager> oauth = oauth_;
    if (!oauth) {
        co_return;
    }
    std::optional<QString> idToken;
    try {
        // A new flow closes the listener of an earlier one, which then ends quietly.
        const OAuthCredentials credentials = co_await oauth->login();
        idToken = credentials.idToken;
    } catch (const std::exception&) {
        // Failed, cancelled or replaced: ends quietly. The reason may carry addresses with
        // flow parameters, so it isn't logged.
        if (guard && !guard->isClosed()) {
            guard->logger_->info(QStringLiteral("Google sign-in ended without a token"));
        }
        co_return;
    }
    // Sign-in goes on only with a live, open controller and a token that is present and not empty.
    if (!guard || guard->isClosed() || !idToken || idToken->isEmpty()) {
        co_return;
    }
    guard->loginGoogle(*idToken);
}

void SigninController::signinWithApple() {
    logger_->info(QStringLiteral("signin with ic_apple"));
    runAppleFlow();
}

// The shared pointer in the coroutine keeps the Apple facility alive during the wait, even if
// current() is replaced meanwhile.
QCoro::Task<void> SigninController::runAppleFlow() {
    QPointer<SigninController> guard(this);
    std::shared_ptr<AppleSignIn> facility = AppleSignIn::current();
    AppleIdCredential credential;
    try {
        credential = co_await facility->getAppleIDCredential();
    } catch (const std::exception&) {
        if (guard && !guard->isClosed()) {
            guard->logger_->info(QStringLiteral("Apple sign-in ended without a credential"));
        }
        co_return;
    }
    if (!guard || guard->isClosed()) {
        co_return;
    }
    // Without a user identifier the service is not called. The member gets a notice instead, and
    // is taken to the Apple ID page.
    if (!credential.userIdentifier) {
        const QString page = Settings::current().appleIdUrl;
        Notices::instance().show(
            QStringLiteral("Error"),
            QStringLiteral("User already signin, please remove first at ") + page, Notices::kRed);
        // Opens two seconds after the notice. The controller is the timer's context, so the page
        // is not opened if it is destroyed in between; the address is captured by value and needs
        // no controller.
        QTimer::singleShot(2000, guard.data(), [page] { UrlLauncher::open(QUrl(page)); });
        co_return;
    }
    // A missing identity token is sent as an empty text, unlike in the Google flow, where a
    // missing token ends the attempt.
    guard->loginApple(credential.identityToken.value_or(QString()), *credential.userIdentifier);
}

}  // namespace tandrel
