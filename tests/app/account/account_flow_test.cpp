// The account screens against the stand-in service: e-mail and Google sign-in, the workspace
// pages and selection, the update check, the profile and sign-out.
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/bindings/initial_binding.h"
#include "app/core/helper/apple_sign_in.h"
#include "app/data/data_layer.h"
#include "app/modules/auth/signin/bindings/signin_binding.h"
#include "app/modules/auth/signin/controllers/signin_controller.h"
#include "app/modules/auth/signin/views/signin_view.h"
#include "app/modules/main/bindings/setting_binding.h"
#include "app/modules/main/controllers/main_controller.h"
#include "app/modules/main/views/setting_view.h"
#include "app/modules/main/widget/header_main.h"
#include "app/modules/profile/bindings/profile_binding.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/modules/workspace/bindings/workspace_binding.h"
#include "app/modules/workspace/controllers/select_workspace_controller.h"
#include "app/modules/workspace/views/select_workspace_view.h"
#include "app/my_app.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/connectivity.h"
#include "platform/container.h"
#include "platform/credential_store.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/router_host.h"
#include "platform/storage_box.h"
#include "platform/url_launcher.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::StandinProcess;

namespace {

// Ceiling in milliseconds for the QTRY_ waits. Those macros poll and return as soon as the
// condition holds, so the full 20 seconds are spent only when a check is about to fail.
constexpr int kTimeoutMs = 20000;
const QString kEmail = QString::fromLatin1(StandinProcess::kDemoEmail);
const QString kPassword = QString::fromLatin1(StandinProcess::kDemoPassword);

// Pairs a route name with a page factory and a binding. The factory ignores the route argument and
// builds a new View on each call; the binding is taken by value and moved into the definition.
template <class View>
RouteDefinition screen(const char* name, std::function<void()> binding) {
    return {QString::fromLatin1(name), [](const QVariant&) -> QWidget* { return new View(); },
            std::move(binding)};
}

// The account routes with their real screens and bindings; "/main" is a bare page whose
// binding registers MainController as the main screen's binding does.
std::vector<RouteDefinition> accountRoutes() {
    return {
        screen<SigninView>("/signin", [] { SigninBinding::dependencies(); }),
        {QStringLiteral("/main"),
         [](const QVariant&) -> QWidget* {
             // The header is built from the workspace selected at the moment the page is created.
             // The lookup is dereferenced at once, so the binding below must have registered
             // MainController before this factory runs.
             return new HeaderMain(findController<MainController>()->getWorkspaceSelected());
         },
         [] {
             registerController<MainController>(true);
         }},
        screen<SelectWorkspaceView>("/select-workspace", [] { WorkspaceBinding::dependencies(); }),
        {QStringLiteral("/profile"),
         {},
         [] {
             // The page factory above is empty, so this route contributes only its binding. The
             // profile tests therefore work through ProfileController and look up no controls on
             // this page.
             ProfileBinding::dependencies();
         }},
        screen<SettingView>("/setting", [] { SettingBinding::dependencies(); })};
}

// A signed-out window instance over a throw-away documents folder, pointed at the stand-in.
class Session {
  public:
    // Rebuilds the process-wide singletons in dependency order: environment variables first, then
    // Settings, then the BuildConfig made from those settings, then storage, router and container.
    // Create one before touching any page, controller or box, because whatever an earlier test
    // left in them is dropped here.
    explicit Session(const QString& origin) {
        qputenv("TANDREL_DOCUMENTS_DIR", documents_.path().toUtf8());
        qputenv("TANDREL_API_ORIGIN", origin.toUtf8());
        qputenv("TANDREL_WEB_ORIGIN", origin.toUtf8());
        qputenv("TANDREL_GOOGLE_AUTH_ENDPOINT", (origin + "/o/oauth2/v2/auth").toUtf8());
        qputenv("TANDREL_GOOGLE_TOKEN_ENDPOINT", (origin + "/token").toUtf8());
        Settings::reload();
        BuildConfig::instantiate(EnvConfig::fromSettings());
        // Boxes are closed before the folder changes, so none stays open on the temporary
        // directory of the previous session.
        StorageBox::closeAllForTesting();
        StorageBox::setFolder(documents_.path());
        // Fixes the connectivity result so the tests do not depend on the network of the machine;
        // profileOnlineThenOffline later replaces it with none.
        Connectivity::instance().setOverride(ConnectivityResult::ethernet);
        Router::instance().reset();
        Container::instance().reset();
        // The token is kept apart from the documents folder, so a fresh folder alone would not
        // sign the member out. waitFor blocks until the deletion is done, before the bindings and
        // pages can read a token.
        QCoro::waitFor(CredentialStore::instance().deleteToken());
        InitialBinding::dependencies();
        Router::instance().setRoutes(accountRoutes());
        host_ = std::make_unique<RouterHost>();
        host_->resize(450, 600);
        host_->show();
    }

    ~Session() {
        // Goes first because TestBrowser and the Apple test install handlers that capture objects
        // declared after the session. Locals are destroyed in reverse order, so those objects are
        // already gone when this destructor runs.
        UrlLauncher::setHandler({});
        Router::instance().reset();
        Container::instance().reset();
        host_.reset();
        // Runs in the destructor body, thus before the member documents_ is destroyed and removes
        // the folder that holds the box files.
        StorageBox::closeAllForTesting();
        Connectivity::instance().setOverride(std::nullopt);
    }

    // Reads the token as a restarted application would: the cache is cleared first, so the answer
    // comes from the credential store and not from a value remembered in memory. The tests take
    // nullopt to mean signed out.
    static std::optional<QString> token() {
        CredentialStore::instance().clearCache();
        return QCoro::waitFor(CredentialStore::instance().readToken());
    }
    // Puts the member in the signed-in state without using the sign-in screen. Call it after the
    // Session is constructed, since the constructor deletes the token and switches the folder, and
    // before the first page opens, so that page finds the token and state in place.
    static void signedIn(const QByteArray& token, const char* state) {
        QCoro::waitFor(CredentialStore::instance().writeToken(QString::fromUtf8(token)));
        StorageBox::open().write(QStringLiteral("initialPage"), Json(state));
        StorageBox::open().write(QStringLiteral("user"),
                                 Json{{"email", StandinProcess::kDemoEmail}});
    }
    static QString route() { return Router::instance().currentRoute(); }
    // Returns a snapshot by value; call it again after a step to see what that step wrote.
    static Json box() { return StorageBox::open().contents(); }

    // Finds the first descendant of the current page that has type W and this accessible name. It
    // gives null when no page is open or nothing matches. Hidden widgets are found too, which the
    // error label and update row checks rely on. A pointer obtained here belongs to the page that
    // was current, so look it up again after navigating.
    template <class W = QWidget>
    static W* control(const QString& accessibleName) {
        QWidget* page = Router::instance().currentPage();
        if (!page)
            return nullptr;
        for (W* widget : page->findChildren<W*>()) {
            if (widget->accessibleName() == accessibleName)
                return widget;
        }
        return nullptr;
    }

  private:
    QTemporaryDir documents_;
    std::unique_ptr<RouterHost> host_;
};

// A browser that follows the authorization address through the provider's redirect to the
// loopback listener, as the system browser would.
class TestBrowser {
  public:
    // The handler returns true at once while the GET runs on in the event loop, so tests must wait
    // before reading lastStatus or lastBody. It captures this, so the object has to stay alive for
    // as long as addresses may be opened.
    TestBrowser() {
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened.append(url);
            QNetworkRequest request(url);
            // Following redirects is what carries the request on to the loopback listener.
            // lastStatus and lastBody then describe the final page and not the redirect answer.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::NoLessSafeRedirectPolicy);
            QNetworkReply* reply = manager_.get(request);
            // The reply is also the context object, so the connection ends with it. It is released
            // with deleteLater because it is still emitting the signal when the lambda runs.
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                // If no HTTP answer arrives the attribute is invalid and toInt() gives 0, the same
                // as the initial value, so a wait for 200 cannot be met by a failed connection.
                lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                lastBody = reply->readAll();
                reply->deleteLater();
            });
            return true;
        });
    }
    QList<QUrl> opened;
    int lastStatus = 0;
    QByteArray lastBody;

  private:
    QNetworkAccessManager manager_;
};

// Selects log entries whose method and path match exactly and keeps them in log order, which the
// paging test depends on. No match gives an empty array, so size() serves as a request count.
// Paths are compared as logged, including the double slash at the start of the service paths.
Json requestsTo(StandinProcess& standin, const std::string& method, const std::string& path) {
    Json found = Json::array();
    for (const auto& entry : standin.requestLog()) {
        if (entry.value("method", "") == method && entry.value("path", "") == path) {
            found.push_back(entry);
        }
    }
    return found;
}

}  // namespace

class AccountFlowTest : public QObject {
    Q_OBJECT
  private:
    // One process serves the whole run; init() resets its state between tests instead of starting
    // it again.
    std::unique_ptr<StandinProcess> standin_;
    // Token obtained by init() for the current test. signedIn() stores it, and signinAnswerShapes
    // puts it in a prepared answer.
    QByteArray token_;

  private slots:
    void initTestCase() {
        standin_ = std::make_unique<StandinProcess>();
        QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
    }

    // The order matters: the token is fetched after the reset so that it belongs to the fresh
    // state, and the log is cleared last so that the fixture's own sign-in cannot count in tests
    // that expect exactly one request, or none.
    void init() {
        QVERIFY(standin_->reset());
        token_ = standin_->signIn();
        QVERIFY(!token_.isEmpty());
        standin_->clearRequestLog();
    }

    void emailSigninStoresTokenUserAndState() {
        Session session(standin_->origin());
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        // The spy is attached before the click, because it records only signals emitted after its
        // construction.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        auto* email = Session::control<QLineEdit>(QStringLiteral("Email"));
        auto* password = Session::control<QLineEdit>(QStringLiteral("Password"));
        auto* submit = Session::control<QPushButton>(QStringLiteral("Continue"));
        QVERIFY(email && password && submit);
        QTest::keyClicks(email, kEmail);
        QTest::keyClicks(password, kPassword);
        submit->click();
        QTRY_COMPARE_WITH_TIMEOUT(Session::route(), QStringLiteral("/select-workspace"),
                                  kTimeoutMs);

        // The token has to be in the credential store and nowhere in the box.
        QVERIFY(Session::token().has_value() && !Session::token()->isEmpty());
        const Json box = Session::box();
        QCOMPARE(box["initialPage"], Json("INITIALPAGE.SELECT_WORKSPACE"));
        QCOMPARE(box["user"]["email"], Json(StandinProcess::kDemoEmail));
        // Besides the obvious key, the whole box is searched as text, so the token would be
        // noticed under any key or nested inside another value.
        QVERIFY(!box.contains("accessToken") &&
                box.dump().find(Session::token()->toStdString()) == std::string::npos);
        QCOMPARE(int(notices.size()), 1);
        // Argument 2 of topNotice is the colour. The value is in ARGB order: alpha FF, red 4C,
        // green AF, blue 50, an opaque green.
        QCOMPARE(notices[0][2].value<QColor>(), QColor::fromRgba(0xFF4CAF50));
        // Query parameters and no body.
        const Json sent = requestsTo(*standin_, "POST", "//api/v3/sign_in");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0]["query"].value("email", ""), std::string(StandinProcess::kDemoEmail));
        QVERIFY(sent[0]["query"].contains("password"));
    }

    // Registered a second time with a session bus that does not exist (no Secret Service).
    void signinFailsWhenTheKeyringCannotStoreIt() {
        // With a working keyring the token would be stored and the expected notice would not come,
        // so the test runs only where this variable is set. QSKIP also leaves the function.
        if (!qEnvironmentVariableIsSet("TANDREL_TEST_WITHOUT_KEYRING")) {
            QSKIP("runs in a session without a keyring");
        }
        Session session(standin_->origin());
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        QSignalSpy bottom(&Notices::instance(), &Notices::bottomNotice);
        QTest::keyClicks(Session::control<QLineEdit>(QStringLiteral("Email")), kEmail);
        QTest::keyClicks(Session::control<QLineEdit>(QStringLiteral("Password")), kPassword);
        Session::control<QPushButton>(QStringLiteral("Continue"))->click();
        // Other bottom notices may arrive as well, so the wait accepts any notice whose first
        // argument contains "keyring"; the match is case-sensitive.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(bottom.begin(), bottom.end(),
                                             [](const QList<QVariant>& notice) {
                                                 return notice[0].toString().contains("keyring");
                                             }),
                                 kTimeoutMs);
        // The service was asked once, so the failure lies in storing the token and not in the
        // sign-in call. The member must then stay on the sign-in page with neither state nor user
        // written.
        QCOMPARE(requestsTo(*standin_, "POST", "//api/v3/sign_in").size(), size_t(1));
        QCOMPARE(Session::route(), QStringLiteral("/signin"));
        // Either no state or a different state is acceptable. The first test short-circuits, so
        // the key is read only when it exists.
        QVERIFY(!Session::box().contains("initialPage") ||
                Session::box()["initialPage"] != Json("INITIALPAGE.SELECT_WORKSPACE"));
        QVERIFY(!Session::box().contains("user"));
    }

    // Seven characters are one short of the minimum of eight named in the message. The e-mail is
    // valid, so only the password label may appear.
    void shortPasswordSendsNothing() {
        Session session(standin_->origin());
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        QTest::keyClicks(Session::control<QLineEdit>(QStringLiteral("Email")), kEmail);
        QTest::keyClicks(Session::control<QLineEdit>(QStringLiteral("Password")),
                         QStringLiteral("1234567"));
        Session::control<QPushButton>(QStringLiteral("Continue"))->click();
        auto* error = Session::control<QLabel>(QStringLiteral("Password error"));
        QVERIFY(error);
        QCOMPARE(error->text(), QStringLiteral("Password min 8 characters"));
        // isHidden() reports the label's own hidden flag and does not depend on whether its
        // parents are on screen.
        QVERIFY(!error->isHidden());
        QVERIFY(Session::control<QLabel>(QStringLiteral("Email error"))->isHidden());
        // A count of zero holds from the start, so polling for it would prove nothing. The pause
        // gives a request sent by mistake time to reach the log.
        QTest::qWait(200);
        QCOMPARE(requestsTo(*standin_, "POST", "//api/v3/sign_in").size(), size_t(0));
        QCOMPARE(Session::route(), QStringLiteral("/signin"));
        QVERIFY(!Session::box().contains("initialPage"));
    }

    // Toggles through the controller and compares straight away without waiting, so the view has
    // to update the echo mode and the button's accessible name synchronously.
    void passwordEyeRevealsAndHides() {
        Session session(standin_->origin());
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        auto* password = Session::control<QLineEdit>(QStringLiteral("Password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        findController<SigninController>()->togglePassword();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QVERIFY(Session::control(QStringLiteral("Hide password")));
        findController<SigninController>()->togglePassword();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(Session::control(QStringLiteral("Show password")));
    }

    void signinAnswerShapes_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("tokenHeader");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("userStored");
        // An empty message is enough to go on to workspace selection; only the "user" entry is
        // left out.
        QTest::newRow("without message.user")
            << R"({"status":"ok","message":{}})" << true << "/select-workspace" << false;
        // Without a message the page stays on "/signin" and no state is written, yet
        // signinAnswerShapes still expects the token from the header to be stored.
        QTest::newRow("without message") << R"({"status":"ok"})" << true << "/signin" << false;
        // A complete user does not help when the token header is absent: no token, user or state
        // is stored.
        QTest::newRow("without token header")
            << R"({"status":"ok","message":{"user":{"id":"u"}}})" << false << "/signin" << false;
    }

    void signinAnswerShapes() {
        QFETCH(QString, body);
        QFETCH(bool, tokenHeader);
        QFETCH(QString, route);
        QFETCH(bool, userStored);
        Session session(standin_->origin());
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        Json fault{{"method", "POST"},
                   {"path", "^//api/v3/sign_in$"},
                   {"status", 200},
                   {"body", Json::parse(toStd(body))}};
        // A token the stand-in knows: the screen that opens next asks for its data with it.
        if (tokenHeader)
            fault["headers"] = {{"token", token_.toStdString()}};
        QVERIFY(standin_->addFault(fault) > 0);
        auto controller = findController<SigninController>();
        controller->setEmail(kEmail);
        controller->setPassword(kPassword);
        controller->login();
        // Waiting for the request first ensures that the DEFAULT state checked next means the
        // login has finished and not that it has yet to start.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(*standin_, "POST", "//api/v3/sign_in").size(),
                                  size_t(1), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(controller->pageState() == PageState::DEFAULT, kTimeoutMs);
        QCOMPARE(Session::route(), route);
        QCOMPARE(Session::box().contains("user"), userStored);
        QCOMPARE(Session::box().contains("initialPage"), route == "/select-workspace");
        // value_or turns a missing token into an empty string, so one comparison covers the rows
        // with and without the header.
        QCOMPARE(Session::token().value_or(QString()),
                 tokenHeader ? QString::fromUtf8(token_) : QString());
    }

    // Covers the whole chain: the click hands an address to UrlLauncher, TestBrowser follows it to
    // the loopback listener, the code is exchanged at "/token", and the result goes to the
    // service's Google sign-in. The last two are each expected exactly once.
    void googleSigninThroughTheBrowser() {
        Session session(standin_->origin());
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        TestBrowser browser;
        Session::control<QPushButton>(QStringLiteral("Sign In with Google"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(Session::route(), QStringLiteral("/select-workspace"),
                                  kTimeoutMs);
        QCOMPARE(int(browser.opened.size()), 1);
        QCOMPARE(browser.lastStatus, 200);
        // This text shows that the browser got past the provider's redirect and ended on the
        // listener's closing page.
        QCOMPARE(browser.lastBody, QByteArray("Authenticated! You can close this tab.\n"));
        QVERIFY(Session::token().has_value());
        QCOMPARE(Session::box()["initialPage"], Json("INITIALPAGE.SELECT_WORKSPACE"));
        QCOMPARE(requestsTo(*standin_, "POST", "/token").size(), size_t(1));
        QCOMPARE(requestsTo(*standin_, "POST", "//api/v3/sign_in/google").size(), size_t(1));
    }

    // Declining ends the flow without a call and without a message.
    void googleSigninDeclinedInTheBrowser() {
        Session session(standin_->origin());
        standin_->setSettings({{"oauth_access_denied", true}});
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        TestBrowser browser;
        QSignalSpy bottom(&Notices::instance(), &Notices::bottomNotice);
        Session::control<QPushButton>(QStringLiteral("Sign In with Google"))->click();
        // The browser ends on a 200 page even when access is refused, so this marks the end of the
        // redirect. The further 300 ms leave time for an unwanted token exchange, sign-in call or
        // notice to show up before the zero counts are checked.
        QTRY_COMPARE_WITH_TIMEOUT(browser.lastStatus, 200, kTimeoutMs);
        QTest::qWait(300);
        const Json authorization = requestsTo(*standin_, "GET", "/o/oauth2/v2/auth");
        QCOMPARE(authorization.size(), size_t(1));
        QCOMPARE(Session::route(), QStringLiteral("/signin"));
        QVERIFY(!Session::token().has_value());
        QVERIFY(!Session::box().contains("initialPage"));
        QCOMPARE(bottom.count(), 0);
        QCOMPARE(requestsTo(*standin_, "POST", "/token").size(), size_t(0));
        QCOMPARE(requestsTo(*standin_, "POST", "//api/v3/sign_in/google").size(), size_t(0));
    }

    void appleSigninWithAFakeCredential_data() {
        QTest::addColumn<bool>("withUser");
        QTest::newRow("first authorisation") << true;
        QTest::newRow("already authorised: no user identifier") << false;
    }

    void appleSigninWithAFakeCredential() {
        QFETCH(bool, withUser);
        // Stands in for the platform's Apple dialog: it reports itself available and completes
        // with a copy of the prepared credential, without user interaction.
        struct FakeApple : AppleSignIn {
            AppleIdCredential credential;
            bool isAvailable() const override { return true; }
            QCoro::Task<AppleIdCredential> getAppleIDCredential() override {
                co_return AppleIdCredential(credential);
            }
        };
        Session session(standin_->origin());
        Router::instance().offAllNamed(QStringLiteral("/signin"));
        auto fake = std::make_shared<FakeApple>();
        fake->credential.identityToken = QStringLiteral("apple-identity");
        if (withUser)
            fake->credential.userIdentifier = QStringLiteral("apple-user");
        // The local shared pointer keeps the fake alive until the test ends, even after the
        // current instance is set back to null below.
        AppleSignIn::setCurrent(fake);
        QList<QUrl> opened;
        UrlLauncher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        findController<SigninController>()->signinWithApple();
        // Removed as soon as the call returns so that later tests do not see the fake.
        // signinWithApple() must therefore obtain its AppleSignIn during the call itself and not
        // after a later suspension.
        AppleSignIn::setCurrent(nullptr);
        if (withUser) {
            QTRY_COMPARE_WITH_TIMEOUT(
                requestsTo(*standin_, "POST", "//api/v3/sign_in/apple").size(), size_t(1),
                kTimeoutMs);
            const Json query = requestsTo(*standin_, "POST", "//api/v3/sign_in/apple")[0]["query"];
            QCOMPARE(query.value("user_id", ""), std::string("apple-user"));
            QVERIFY(query.contains("token"));
        } else {
            // Without a user identifier the service must not be called. The member gets an error
            // notice that ends with the Apple ID address, and that same address is then opened.
            QTRY_COMPARE(int(notices.size()), 1);
            QCOMPARE(notices[0][0].toString(), QStringLiteral("Error"));
            QCOMPARE(notices[0][1].toString(),
                     QStringLiteral("User already signin, please remove first at ") +
                         Settings::current().appleIdUrl);
            QTRY_COMPARE_WITH_TIMEOUT(int(opened.size()), 1, 5000);
            QCOMPARE(opened[0], QUrl(Settings::current().appleIdUrl));
            QCOMPARE(requestsTo(*standin_, "POST", "//api/v3/sign_in/apple").size(), size_t(0));
        }
    }

    void workspacePagesOfThree() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.SELECT_WORKSPACE");
        Router::instance().offAllNamed(QStringLiteral("/select-workspace"));
        auto controller = findController<SelectWorkspaceController>();
        QTRY_COMPARE_WITH_TIMEOUT(controller->workspaceList().size(), size_t(3), kTimeoutMs);
        QVERIFY(Session::control(QStringLiteral("Workspace for ") + kEmail));
        QCOMPARE(*controller->workspaceList()[0].id, QStringLiteral("org-0001"));
        QVERIFY(!controller->previousEnabled());

        Session::control<QPushButton>(QStringLiteral("Next"))->click();
        // The page number changes with the click, before the answer arrives, so it is compared
        // without waiting.
        QCOMPARE(controller->page(), 2);
        QVERIFY(controller->previousEnabled());
        // Element 0 is read while the fetch is still running, so this relies on the old page
        // staying in the list until the new one replaces it.
        QTRY_COMPARE_WITH_TIMEOUT(*controller->workspaceList()[0].id, QStringLiteral("org-0004"),
                                  kTimeoutMs);
        controller->next();
        QTRY_COMPARE_WITH_TIMEOUT(controller->workspaceList().size(), size_t(2), kTimeoutMs);
        controller->next();  // past the end: an empty page
        QTRY_COMPARE_WITH_TIMEOUT(controller->workspaceList().size(), size_t(0), kTimeoutMs);
        QCOMPARE(controller->page(), 4);
        // Steps back through pages 3, 2 and 1. Waiting for DEFAULT after each click keeps the
        // fetches from overlapping, so the order of the log is predictable.
        for (int page = 3; page >= 1; --page) {
            Session::control<QPushButton>(QStringLiteral("Prev"))->click();
            QCOMPARE(controller->page(), page);
            QTRY_VERIFY_WITH_TIMEOUT(controller->pageState() == PageState::DEFAULT, kTimeoutMs);
        }
        QVERIFY(!controller->previousEnabled());
        controller->prev();  // on page 1: fetches page 1 again
        QCOMPARE(controller->page(), 1);
        QVERIFY(!controller->previousEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(controller->pageState() == PageState::DEFAULT, kTimeoutMs);

        std::vector<std::string> pages;
        for (const auto& entry : requestsTo(*standin_, "GET", "//api/v3/members/organizations")) {
            QCOMPARE(entry["query"].value("per_page", ""), std::string("3"));
            pages.push_back(entry["query"].value("page", ""));
        }
        // The full trace: 1 on opening, then 2, 3 and 4 going forward, 3, 2 and 1 going back, and
        // a last 1 from prev() on the first page, which fetches again without going below 1.
        QCOMPARE(pages, (std::vector<std::string>{"1", "2", "3", "4", "3", "2", "1", "1"}));
    }

    void selectingStoresTheWorkspaceAndRestartOpensMain() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.SELECT_WORKSPACE");
        Router::instance().offAllNamed(QStringLiteral("/select-workspace"));
        auto controller = findController<SelectWorkspaceController>();
        QTRY_COMPARE_WITH_TIMEOUT(controller->workspaceList().size(), size_t(3), kTimeoutMs);
        Organizations withoutId;
        withoutId.name = QStringLiteral("No id");
        // A workspace without an id cannot be selected. The count of "/select" requests further
        // down confirms that this call sent nothing.
        controller->select(withoutId);  // nothing happens
        // Copied out of the list, so the value does not depend on the controller after it is
        // released below.
        const Organizations chosen = controller->workspaceList()[1];
        controller->select(chosen);
        // Gives up the test's own hold, so that it does not keep the controller alive once the
        // route is replaced.
        controller.reset();
        QTRY_COMPARE_WITH_TIMEOUT(Session::route(), QStringLiteral("/main"), kTimeoutMs);
        // Selection replaces the whole stack, so there is no way back to the list from "/main".
        QCOMPARE(Router::instance().stackNames(), QStringList{QStringLiteral("/main")});
        QCOMPARE(Session::box()["initialPage"], Json("INITIALPAGE.AUTHORIZED"));
        QCOMPARE(Session::box()["workspace"]["id"], Json("org-0002"));
        const Json sent = requestsTo(*standin_, "POST", "//api/v3//organizations/org-0002/select");
        QCOMPARE(sent.size(), size_t(1));
        // One list page and this one selection ("/main" then asks for its own data).
        QCOMPARE(requestsTo(*standin_, "GET", "//api/v3/members/organizations").size(), size_t(1));
        const auto log = standin_->requestLog();
        // Counts by path ending and not by id, so a selection sent for the entry without an id
        // would be caught as a second one.
        QCOMPARE(std::count_if(log.begin(), log.end(),
                               [](const Json& entry) {
                                   return toQt(entry.value("path", "")).endsWith("/select");
                               }),
                 1);
        QCOMPARE(findController<MainController>()->getWorkspaceSelected().id.value_or(QString()),
                 QStringLiteral("org-0002"));

        // Simulates a restart: flush to disk, close the open boxes, and open again, so the initial
        // route is worked out from what was really saved.
        QVERIFY(StorageBox::open().flush());
        StorageBox::closeAllForTesting();
        QCOMPARE(MyApp::initialRoute(StorageBox::open()), QStringLiteral("/main"));
    }

    void headerShowsTheWorkspaceJustChosen() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.SELECT_WORKSPACE");
        Router::instance().offAllNamed(QStringLiteral("/select-workspace"));
        // Chooses index 1 and then index 2 within one session, so the second pass would fail if
        // the header kept the first workspace. The controller is looked up anew on each visit, and
        // the last step of the loop opens the list for the next pass.
        for (int choice : {1, 2}) {
            auto controller = findController<SelectWorkspaceController>();
            QTRY_COMPARE_WITH_TIMEOUT(controller->workspaceList().size(), size_t(3), kTimeoutMs);
            const Organizations chosen = controller->workspaceList()[choice];
            controller->select(chosen);
            controller.reset();
            QTRY_COMPARE_WITH_TIMEOUT(Session::route(), QStringLiteral("/main"), kTimeoutMs);
            QVERIFY2(Session::control(QStringLiteral("Workspace ") + chosen.name.value_or(QString())),
                     qPrintable(*chosen.name));
            // "Switch Workspace" of the profile screen.
            Router::instance().toNamed(QStringLiteral("/select-workspace"));
        }
    }

    // Several unrelated keys are written first, so comparing the whole box at the end shows that
    // everything except initialPage was removed.
    void signOutFromSettingsLeavesOnlyTheState() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.AUTHORIZED");
        StorageBox::open().write(QStringLiteral("workspace"), Json{{"id", "org-0001"}});
        StorageBox::open().write(QStringLiteral("CAPTURE"), Json("[]"));
        StorageBox::open().write(QStringLiteral("notifMentions"), Json::object());
        Router::instance().offAllNamed(QStringLiteral("/main"));
        // Opened on top of "/main", so two routes are on the stack at logout; the later stack
        // check shows that both are gone.
        Router::instance().toNamed(QStringLiteral("/setting"));
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(*standin_, "GET", "//api/v3/versions/desktop").size(),
                                  size_t(1), kTimeoutMs);
        QVERIFY(Session::control(QStringLiteral("Version: 1.4.0")));
        QWidget* logout = Session::control(QStringLiteral("Logout"));
        QVERIFY(logout);
        // The control is looked up as a plain QWidget, which has no click(), so it is driven with
        // real mouse events.
        QTest::mouseClick(logout, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Session::route(), QStringLiteral("/signin"), kTimeoutMs);
        QCOMPARE(Router::instance().stackNames(), QStringList{QStringLiteral("/signin")});
        QCOMPARE(Session::box(), Json({{"initialPage", "INITIALPAGE.NO_AUTH"}}));
        QVERIFY(!Session::token().has_value());
        QCOMPARE(requestsTo(*standin_, "DELETE", "//api/v1/sign_out").size(), size_t(1));
    }

    // Local sign-out waits for the service to agree. With a 503 the error text is shown while the
    // route, the state and the token all stay as they were.
    void failedSignOutKeepsTheMemberSignedIn() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.AUTHORIZED");
        Router::instance().offAllNamed(QStringLiteral("/main"));
        QVERIFY(standin_->addFault(
                    {{"method", "DELETE"}, {"path", "^//api/v1/sign_out$"}, {"status", 503}}) > 0);
        auto controller = findController<MainController>();
        controller->logout();
        QTRY_COMPARE_WITH_TIMEOUT(controller->errorMessage(),
                                  QStringLiteral("Service Temporarily Unavailable"), kTimeoutMs);
        QCOMPARE(Session::route(), QStringLiteral("/main"));
        QCOMPARE(Session::box()["initialPage"], Json("INITIALPAGE.AUTHORIZED"));
        QVERIFY(Session::token().has_value());
    }

    void updateCheck_data() {
        QTest::addColumn<QString>("serverVersion");
        QTest::addColumn<bool>("available");
        QTest::newRow("same version") << "1.4.0" << false;
        QTest::newRow("newer minor") << "1.5.0" << true;
        // The minor number decides before the patch number: 3 is below 4, so 1.3.9 is older than
        // 1.4.0 although 9 is above 0.
        QTest::newRow("older") << "1.3.9" << false;
        // Text that is not a version counts as no update, and in updateCheck it also produces no
        // refresh signal.
        QTest::newRow("unreadable") << "latest" << false;
    }

    void updateCheck() {
        QFETCH(QString, serverVersion);
        QFETCH(bool, available);
        // The expected results in the data rows are relative to 1.4.0, so a different application
        // version is reported here first.
        QCOMPARE(Settings::current().version, QStringLiteral("1.4.0"));
        standin_->setSettings({{"desktop_version", serverVersion.toStdString()}});
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.AUTHORIZED");
        Router::instance().offAllNamed(QStringLiteral("/main"));
        auto controller = findController<MainController>();
        QSignalSpy dialog(controller.get(), &MainController::updateDialogRequested);
        QSignalSpy refresh(controller.get(), &MainController::refreshRequested);
        controller->checkUpdateWithDialog();
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(*standin_, "GET", "//api/v3/versions/desktop").size(),
                                  size_t(1), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(controller->pageState() == PageState::DEFAULT, kTimeoutMs);
        // Leaves time for signals emitted after the page state changes, so the exact counts below
        // also catch a late or repeated one.
        QTest::qWait(50);
        QCOMPARE(controller->updateAvailable(), available);
        QCOMPARE(int(dialog.size()), available ? 1 : 0);
        // A refresh follows any readable answer, whether or not it brings an update: one for
        // 1.4.0, 1.5.0 and 1.3.9, none for "latest". The dialog is requested for 1.5.0 only.
        QCOMPARE(int(refresh.size()), serverVersion == "latest" ? 0 : 1);

        // The settings screen shows the row exactly when an update exists.
        Router::instance().toNamed(QStringLiteral("/setting"));
        // The log was not cleared, so 2 is the earlier check plus the one made by opening the
        // settings screen.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(*standin_, "GET", "//api/v3/versions/desktop").size(),
                                  size_t(2), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(controller->pageState() == PageState::DEFAULT, kTimeoutMs);
        auto* row = Session::control<QLabel>(QStringLiteral("Update Available"));
        QVERIFY(row);
        // The row exists in both cases and is merely hidden when there is no update. isVisibleTo()
        // asks about visibility relative to the page, whether or not the page itself is on screen.
        QCOMPARE(row->isVisibleTo(Router::instance().currentPage()), available);
    }

    void profileOnlineThenOffline() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.AUTHORIZED");
        Router::instance().offAllNamed(QStringLiteral("/main"));
        Router::instance().toNamed(QStringLiteral("/profile"));
        auto controller = findController<ProfileController>();
        // The screen fetches the profile as it opens; count from when that is done.
        QTRY_COMPARE_WITH_TIMEOUT(controller->user().email, kEmail, kTimeoutMs);
        QTRY_VERIFY(controller->pageState() == PageState::DEFAULT);
        QTest::qWait(500);  // the header's fetch too
        // Attached only after the opening fetches have settled, so the counts 1 and 2 below belong
        // to the explicit getProfile() calls.
        QSignalSpy changed(controller.get(), &ProfileController::userChanged);
        controller->getProfile();
        QTRY_COMPARE_WITH_TIMEOUT(int(changed.size()), 1, kTimeoutMs);
        QCOMPARE(controller->user().email, kEmail);
        QVERIFY(Session::box()["profile"]["user"].is_object());

        // Offline, the profile saved by the previous fetch is used: userChanged is emitted a
        // second time with the same e-mail, and no request is sent.
        Connectivity::instance().setOverride(ConnectivityResult::none);
        standin_->clearRequestLog();
        controller->getProfile();
        QTRY_COMPARE(int(changed.size()), 2);
        QCOMPARE(controller->user().email, kEmail);
        QCOMPARE(requestsTo(*standin_, "GET", "//api/v3/members/profile").size(), size_t(0));

        StorageBox::open().remove(QStringLiteral("profile"));
        controller->getProfile();  // no cache: fails quietly, the user stays
        QTRY_VERIFY(controller->pageState() == PageState::DEFAULT);
        QTest::qWait(50);
        // Still 2: with neither network nor saved profile, no change is announced and no error
        // text is set.
        QCOMPARE(int(changed.size()), 2);
        QCOMPARE(controller->errorMessage(), QString());
    }

    void profileWithoutRequiredTextsKeepsTheHeader() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.AUTHORIZED");
        // Added before any page opens and meant to outlast a single request, since the header, the
        // screen and the explicit call can each ask for the profile and none of them may receive a
        // complete one.
        QVERIFY(standin_->addFault(
                    {{"method", "GET"},
                     {"path", "^//api/v3/members/profile$"},
                     {"status", 200},
                     {"body", {{"user", {{"email", "x@y.z"}, {"name", "No type"}}}}},
                     {"times", -1}}) > 0);
        Router::instance().offAllNamed(QStringLiteral("/main"));
        Router::instance().toNamed(QStringLiteral("/profile"));
        auto controller = findController<ProfileController>();
        controller->getProfile();
        QTRY_VERIFY_WITH_TIMEOUT(!requestsTo(*standin_, "GET", "//api/v3/members/profile").empty(),
                                 kTimeoutMs);
        QTRY_VERIFY(controller->pageState() == PageState::DEFAULT);
        QCOMPARE(controller->user().email, QString());
        QVERIFY(!Session::box().contains("profile"));
    }

    void unauthorisedProfileSignsOut() {
        Session session(standin_->origin());
        Session::signedIn(token_, "INITIALPAGE.AUTHORIZED");
        StorageBox::open().write(QStringLiteral("workspace"), Json{{"id", "org-0001"}});
        Router::instance().offAllNamed(QStringLiteral("/main"));
        Router::instance().toNamed(QStringLiteral("/profile"));
        // Added after the pages open, so a 401 reaches a member who is already inside the
        // application.
        QVERIFY(standin_->addFault({{"method", "GET"},
                                    {"path", "^//api/v3/members/profile$"},
                                    {"status", 401},
                                    {"body",
                                     {{"statusCode", 401},
                                      {"status", "error"},
                                      {"message", "Unauthorized: token expired"}}}}) > 0);
        findController<ProfileController>()->getProfile();
        QTRY_COMPARE_WITH_TIMEOUT(Session::route(), QStringLiteral("/signin"), kTimeoutMs);
        // A rejected token leaves the same result as a deliberate sign-out: only the NO_AUTH state
        // remains, the stored workspace is gone, and the token is deleted.
        QCOMPARE(Session::box(), Json({{"initialPage", "INITIALPAGE.NO_AUTH"}}));
        QVERIFY(!Session::token().has_value());
    }
};

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(AccountFlowTest)
#include "account_flow_test.moc"
