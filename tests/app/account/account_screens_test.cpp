// The account screens built with stand-in repositories: every control carries an accessible
// name, the fixed texts are there, and the Apple button exists only on macOS. With
// TANDREL_SHOTS_DIR set, each screen is also saved there as a PNG at the window's size.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/bindings/initial_binding.h"
#include "app/core/widget/ripple.h"
#include "app/data/data_layer.h"
#include "app/data/repository/app_repository.h"
#include "app/data/repository/profile_repository.h"
#include "app/data/repository/workspace_repository.h"
#include "app/modules/auth/signin/bindings/signin_binding.h"
#include "app/modules/auth/signin/views/signin_view.h"
#include "app/modules/auth/signup/bindings/signup_binding.h"
#include "app/modules/auth/signup/views/signup_view.h"
#include "app/modules/main/controllers/main_controller.h"
#include "app/modules/main/views/setting_view.h"
#include "app/modules/main/widget/header_main.h"
#include "app/modules/main/widget/modal_update.h"
#include "app/modules/main/widget/session_start_switch.h"
#include "app/modules/profile/bindings/profile_binding.h"
#include "app/modules/profile/views/profile_view.h"
#include "app/modules/workspace/bindings/workspace_binding.h"
#include "app/modules/workspace/controllers/select_workspace_controller.h"
#include "app/modules/workspace/views/select_workspace_view.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/connectivity.h"
#include "platform/container.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/router_host.h"
#include "platform/session/session_autostart.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

// Answers the workspace calls from memory, so the select-workspace tests need no server and see
// the same three names on each page.
class FakeWorkspaces : public WorkspaceRepository {
  public:
    QCoro::Task<GetWorkspaceResponse> getWorkspace(GetWorkspaceParams params) override {
        GetWorkspaceResponse response;
        const QStringList names{"Northwind Studio", "Acme Logistics", "Blue Harbor Labs"};
        for (int i = 0; i < 3; ++i) {
            Organizations organization;
            // Ids go on from page to page while the names repeat: page 1 gives org-1 to org-3, and
            // on page 2 the first is (2 - 1) * 3 + 0 + 1 = org-4.
            organization.id = QStringLiteral("org-%1").arg((params.page - 1) * 3 + i + 1);
            organization.name = names[i];
            response.organizations.push_back(organization);
        }
        co_return response;
    }
    QCoro::Task<SelectWorkspaceResponse> selectWorkspace(SelectWorkspaceParams) override {
        // A default response is enough for workspaceRowChosenWithoutAMouse, which expects the
        // choice to end at /main.
        co_return SelectWorkspaceResponse{};
    }
};

class FakeProfile : public ProfileRepository {
  public:
    QCoro::Task<GetProfileResponse> getProfile(GetProfileParams) override {
        // Built through fromJson, so the response's own parsing runs too. The name, email and user
        // type here are the texts headerAndUpdateDialog looks for; change them together.
        co_return GetProfileResponse::fromJson(Json::parse(
            R"({"user":{"email":"member@tandrel.test","name":"Morgan Member","user_type":"Admin","initial_name":"MM","color_label":"#E67E22"}})"));
    }
};

class FakeVersions : public AppRepository {
  public:
    QCoro::Task<CheckUpdateResponse> checkUpdate() override {
        CheckUpdateResponse response;
        // Far above the 1.4.0 the setting screen is expected to show, so that screen has an update
        // to offer.
        response.version = QStringLiteral("9.0.0");
        co_return response;
    }
};

// Registers the fake under its interface type, as a factory that builds it when asked.
// initTestCase calls this for the three repositories before InitialBinding::dependencies() and
// before a route is opened.
template <class Interface, class Fake>
void useFake(const char* name) {
    Container::instance().lazyPut<Interface>([] { return std::make_shared<Fake>(); }, true,
                                             QString::fromLatin1(name));
}

// Pairs a route name with a factory and the binding that registers what the view needs. The
// factory ignores the route's argument and returns a new, parentless view.
template <class View>
RouteDefinition screen(const char* name, std::function<void()> binding) {
    return {QString::fromLatin1(name), [](const QVariant&) -> QWidget* { return new View(); },
            std::move(binding)};
}

}  // namespace

// Qt Test runs initTestCase once, then the test slots in the order they are declared, each
// repeated for the rows of its _data slot, then cleanupTestCase. The tests share the Router, the
// Container and host_, so each one begins with offAllNamed("/main") to drop the pages an earlier
// one left.
class AccountScreensTest : public QObject {
    Q_OBJECT
  private:
    // Stands in for the member's documents folder and holds the storage box; the folder is removed
    // with the test object.
    QTemporaryDir documents_;
    // Becomes XDG_CONFIG_HOME, so the autostart entry is written here and not into the real
    // session of whoever runs the test.
    QTemporaryDir config_;
    // Built after the routes are set, and released in cleanupTestCase after the Router and the
    // Container are reset.
    std::unique_ptr<RouterHost> host_;

    // Every control the member can operate is named for the accessibility interface.
    static QStringList unnamedControls(QWidget* root) {
        // Looks at the descendants of root, not at root itself, and collects class names because a
        // control without a name has nothing better to be reported by.
        QStringList unnamed;
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            const bool operable = qobject_cast<QAbstractButton*>(widget) ||
                                  qobject_cast<QLineEdit*>(widget) || qobject_cast<Ripple*>(widget);
            // isVisibleTo(root) asks whether the widget would show if root did, so controls hidden
            // inside the page are left out even while root itself is not on screen.
            if (operable && widget->isVisibleTo(root) && widget->accessibleName().isEmpty()) {
                unnamed << QString::fromLatin1(widget->metaObject()->className());
            }
        }
        return unnamed;
    }

    // Every tappable row is reached by Tab and offers the accessible press action.
    static QStringList rowsWithoutKeyboardOrAction(QWidget* root) {
        QStringList missing;
        for (Ripple* ripple : root->findChildren<Ripple*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(ripple);
            // Either interface may be null, and the chain stops there; such a row counts as not
            // pressable.
            const bool pressable = accessible && accessible->actionInterface() &&
                                   accessible->actionInterface()->actionNames().contains(
                                       QAccessibleActionInterface::pressAction());
            // focusPolicy is a set of bits: StrongFocus contains TabFocus and passes, while
            // ClickFocus alone does not and the row is reported.
            if (!(ripple->focusPolicy() & Qt::TabFocus) || !pressable) {
                // Callers run unnamedControls first, so a visible row with an empty name has
                // already failed there.
                missing << ripple->accessibleName();
            }
        }
        return missing;
    }

    static bool hasText(QWidget* root, const QString& text) {
        for (QLabel* label : root->findChildren<QLabel*>()) {
            // Labels are compared exactly, spaces included: "Don't have account? " needs its
            // trailing space.
            if (label->text() == text)
                return true;
        }
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
            // Button texts are trimmed, since padding may surround them. An expected text that
            // itself ends in a space can therefore match a label but not a button.
            if (button->text().trimmed() == text)
                return true;
        }
        return false;
    }

    void shoot(QWidget* widget, const QString& name) {
        const QString folder = qEnvironmentVariable("TANDREL_SHOTS_DIR");
        // Without the variable nothing is written, and the tests check the same things either way.
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // A failed QVERIFY records the failure but returns from this helper alone; the calling
        // test goes on.
        QVERIFY(widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QWidget* open(const QString& route) {
        Router::instance().toNamed(route);
        // Taken before the wait, so the caller gets the page this route opened even if the loop
        // then moves on to another.
        QWidget* page = Router::instance().currentPage();
        QTest::qWait(100);  // the fakes answer on the next turns of the loop
        return page;
    }

  private slots:
    void initTestCase() {
        // Both variables must be set before Settings::reload(), and the build config is then made
        // from the reloaded settings.
        qputenv("TANDREL_DOCUMENTS_DIR", documents_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        Settings::reload();
        BuildConfig::instantiate(EnvConfig::fromSettings());
        // Open boxes are closed before the folder changes, and the box is opened after it, so the
        // user record lands in the temporary folder.
        StorageBox::closeAllForTesting();
        StorageBox::setFolder(documents_.path());
        // The same address as in FakeProfile, so the signed-in member is one person across the
        // screens.
        StorageBox::open().write(QStringLiteral("user"), Json{{"email", "member@tandrel.test"}});
        // Pins the network state, so the result does not depend on the connection of the machine
        // running the tests. cleanupTestCase lifts it with nullopt.
        Connectivity::instance().setOverride(ConnectivityResult::ethernet);
        useFake<WorkspaceRepository, FakeWorkspaces>("WorkspaceRepository");
        useFake<ProfileRepository, FakeProfile>("ProfileRepository");
        useFake<AppRepository, FakeVersions>("AppRepository");
        InitialBinding::dependencies();
        // /main is an empty widget: a neutral place to start from and to arrive at, with
        // MainController registered as on /setting.
        Router::instance().setRoutes(
            {screen<SigninView>("/signin", [] { SigninBinding::dependencies(); }),
             screen<SignupView>("/signup", [] { SignupBinding::dependencies(); }),
             {QStringLiteral("/main"), [](const QVariant&) -> QWidget* { return new QWidget; },
              [] {
                  registerController<MainController>(true);
              }},
             screen<SelectWorkspaceView>("/select-workspace",
                                         [] { WorkspaceBinding::dependencies(); }),
             screen<ProfileView>("/profile", [] { ProfileBinding::dependencies(); }),
             screen<SettingView>("/setting", [] { registerController<MainController>(true); })});
        host_ = std::make_unique<RouterHost>();
        // A fixed size keeps the layout, and so the saved pictures, comparable between runs.
        host_->setFixedSize(450, 600);
        host_->show();
    }

    void cleanupTestCase() {
        // Pages and registered objects are let go while the host window still exists; the window
        // follows.
        Router::instance().reset();
        Container::instance().reset();
        host_.reset();
        Connectivity::instance().setOverride(std::nullopt);
    }

    // A row is a route and texts that must all be found on it. The texts are matched literally, so
    // a change of wording in a view has to be made here too.
    void screens_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("signin")
            << "/signin"
            << QStringList{
                   "Sign In to Tandrel",   "We suggest using the email address you use at work",
                   "Sign In with Google",  "OR",
                   "Forgot Password",      "Continue",
                   "Don't have account? ", "Create Account",
                   "Term of Services",     " and ",
                   "Privacy Policy"};
        QTest::newRow("signup") << "/signup"
                                << QStringList{
                                       "First, enter your email",
                                       "We suggest using the email address you use at work.",
                                       "Forgot Password",
                                       "Continue",
                                       "Already using Tandrel? ",
                                       "Sign in to an existing workspace"};
        // "Northwind Studio" comes from FakeWorkspaces, so this row also shows that the list was
        // filled from the repository.
        QTest::newRow("select-workspace")
            << "/select-workspace"
            << QStringList{"Select Workspace",
                           "Welcome to Tandrel",
                           "You can join any of the workspace below: ",
                           "Workspace for member@tandrel.test",
                           "Northwind Studio",
                           "Prev",
                           "1",
                           "Next",
                           "Not seeing your workspace? ",
                           "Try a different email"};
        QTest::newRow("profile") << "/profile"
                                 << QStringList{"Profile", "Morgan Member", "Switch Workspace",
                                                "Sign Out"};
        // "Version: 1.4.0" is spelled out, so a build with another version number needs this row
        // changed.
        QTest::newRow("setting") << "/setting"
                                 << QStringList{"Setting",       "Update Available", "Update Now",
                                                "Get Help",      "Delete Account",   "Logout",
                                                "Start with the session", "Version: 1.4.0"};
    }

    void screens() {
        QFETCH(QString, route);
        QFETCH(QStringList, texts);
        Router::instance().offAllNamed(QStringLiteral("/main"));
        QWidget* page = open(route);
        QVERIFY(page);
        for (const QString& text : texts) {
            // Passing the text as the message names the one that is missing.
            QVERIFY2(hasText(page, text), qPrintable(text));
        }
        QCOMPARE(unnamedControls(page), QStringList());
        QCOMPARE(rowsWithoutKeyboardOrAction(page), QStringList());
#ifndef Q_OS_MACOS
        // hasText counts hidden widgets as well, so the Apple button must not exist at all here,
        // not merely be invisible.
        QVERIFY(!hasText(page, QStringLiteral("Sign In with Apple")));
#endif
        // mid(1) drops the leading slash: "/signin" is saved as signin.png. The whole host window
        // is grabbed, not just the page.
        shoot(host_.get(), route.mid(1));
    }

    void workspaceRowChosenWithoutAMouse_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Space") << "Space";
        QTest::newRow("accessible press") << "press";
    }
    void workspaceRowChosenWithoutAMouse() {
        QFETCH(QString, how);
        Router::instance().offAllNamed(QStringLiteral("/main"));
        QWidget* page = open(QStringLiteral("/select-workspace"));
        QVERIFY(page);
        Ripple* row = nullptr;
        // The rows appear once the repository has answered, so the search is repeated until it
        // finds the row or the macro's time runs out.
        QTRY_VERIFY((row = [&]() -> Ripple* {
            for (Ripple* ripple : page->findChildren<Ripple*>()) {
                if (ripple->accessibleName() == QLatin1String("Acme Logistics")) return ripple;
            }
            return nullptr;
        }()));
        // Reached by Tab from the start of the screen.
        host_->activateWindow();
        // Keyboard focus belongs to the active window; until this one is active, focusWidget() may
        // be null and the Tab walk would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(host_.get()));
        page->setFocus();
        // Stops as soon as the row has focus. The limit of 40 ends the walk if Tab never reaches
        // it, and the comparison below then fails.
        for (int i = 0; i < 40 && QApplication::focusWidget() != row; ++i) {
            // Sent to whatever holds focus, as a real key would be, with the page as the start
            // when nothing does.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), row);
        if (how == "Enter") {
            QTest::keyClick(row, Qt::Key_Return);
        } else if (how == "Space") {
            QTest::keyClick(row, Qt::Key_Space);
        } else {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row);
            QVERIFY(accessible && accessible->actionInterface());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // Polled, because the route need not have changed by the time the key or action call
        // returns.
        QTRY_COMPARE(Router::instance().currentRoute(), QStringLiteral("/main"));
    }

    // Off by default; each change of the switch, made through its accessible action as a screen
    // reader or the keyboard would, writes or removes the entry that starts this executable
    // hidden. A change that cannot be made is taken back with a notice.
    void sessionStartSwitch() {
        Router::instance().offAllNamed(QStringLiteral("/main"));
        QWidget* page = open(QStringLiteral("/setting"));
        auto* toggle = page->findChild<SessionStartSwitch*>();
        QVERIFY(toggle);
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Start with the session"));
        QVERIFY(toggle->focusPolicy() & Qt::TabFocus);
        const QString entry = config_.path() + QStringLiteral("/autostart/app.tandrel.Desktop.desktop");
        // The starting state must be off with no entry, or the first flip would remove instead of
        // write.
        QVERIFY(!toggle->isChecked());
        QVERIFY(!QFile::exists(entry));

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
        QVERIFY(accessible && accessible->actionInterface());
        const auto flip = [&] {
            accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        };
        flip();
        QVERIFY(toggle->isChecked());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        // The line breaks on both sides make this match a whole line, so extra arguments or a
        // different path prefix would fail.
        QVERIFY2(text.contains(QStringLiteral("\nExec=%1 --hidden\n").arg(QCoreApplication::applicationFilePath())),
                 qPrintable(text));
        flip();
        QVERIFY(!toggle->isChecked());
        QVERIFY(!QFile::exists(entry));

        // A plain file takes the place of the autostart folder, so no entry can be created beneath
        // it. The folder has to go first, as a file cannot be opened for writing at a folder's
        // path.
        QFile blocker(config_.path() + QStringLiteral("/autostart"));
        QVERIFY(QDir(blocker.fileName()).removeRecursively());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        flip();
        QVERIFY(!toggle->isChecked());
        // Exactly one: putting the switch back to off must not raise a second notice.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).toString(), QStringLiteral("Start with the session"));
        QVERIFY(!notices.first().at(1).toString().isEmpty());
        // Frees the path again, so the tests that follow find an ordinary config folder.
        QVERIFY(blocker.remove());
    }

    void headerAndUpdateDialog() {
        Router::instance().offAllNamed(QStringLiteral("/main"));
        Organization organization;
        organization.name = QStringLiteral("Northwind Studio");
        QWidget frame;
        // The frame lives on the stack and is the header's parent, so the header is deleted with
        // it.
        frame.setFixedWidth(450);
        auto* header = new HeaderMain(organization, &frame);
        header->setFixedWidth(450);
        frame.show();
        // Lets the header receive the profile, whose texts are checked next.
        QTest::qWait(100);
        QVERIFY(hasText(header, QStringLiteral("Morgan Member")));
        QVERIFY(hasText(header, QStringLiteral("member@tandrel.test")));
        QVERIFY(hasText(header, QStringLiteral("Admin")));
        QCOMPARE(unnamedControls(header), QStringList());
        QCOMPARE(rowsWithoutKeyboardOrAction(header), QStringList());
        shoot(header, QStringLiteral("header"));

        auto* dialog = ModalUpdate::showOver(host_.get());
        QVERIFY(dialog->isModal());
        for (const QString& text :
             {QStringLiteral("Update Available"), QStringLiteral("Later"),
              QStringLiteral("Update Now"),
              QStringLiteral(
                  "For more feature and a better user experience, please upgrade this app")}) {
            QVERIFY2(hasText(dialog, text), qPrintable(text));
        }
        QCOMPARE(unnamedControls(dialog), QStringList());
        shoot(dialog, QStringLiteral("modal_update"));
        // QPointer becomes null when the dialog is destroyed, which is how the end of the test
        // tells deletion from mere hiding.
        QPointer<ModalUpdate> guard(dialog);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text().trimmed() == QStringLiteral("Later"))
                button->click();
        }
        // QTRY_VERIFY keeps the event loop turning, so a deletion deferred to the loop can still
        // happen.
        QTRY_VERIFY(!guard);
    }
};

QTEST_MAIN(AccountScreensTest)
#include "account_screens_test.moc"
