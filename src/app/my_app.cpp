/*
 * Builds the main window and runs the process from command line to exit. runApplication() parses
 * the arguments, may pass the request to a running instance, and otherwise claims the bus, makes
 * MyApp and enters the event loop. start() creates the instant capture and the shortcuts and opens
 * the first route; tray and connectivity watch follow once the window-ready sequence finishes, and
 * windowReady then releases a capture asked for on the command line. Requests from command line,
 * bus, tray entries and shortcuts all lead to the same InstantCapture.
 */
#include "app/my_app.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

#include "app/bindings/initial_binding.h"
#include "app/connectivity_notifier.h"
#include "app/core/shortcuts/instant_shortcuts.h"
#include "app/core/shortcuts/shortcut_settings.h"
#include "app/core/utils/app_images.h"
#include "app/core/utils/sub_window_arguments.h"
#include "app/core/values/app_colors.h"
#include "app/instant/command_line.h"
#include "app/instant/instance_bus.h"
#include "app/instant/instance_client.h"
#include "app/instant/instant_capture.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/routes/app_pages.h"
#include "app/startup_probe.h"
#include "app/sub_window_app.h"
#include "app/tray_upload_status.h"
#include "app/window_ready_sequence.h"
#include "app/xwayland_notice.h"
#include "flavors/app_identity.h"
#include "flavors/build_config.h"
#include "screenrecorder/method_channel.h"
#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"
#include "platform/capture/screen_capture.h"
#include "platform/connectivity.h"
#include "platform/container.h"
#include "platform/font_warmup.h"
#include "platform/notice_overlay.h"
#include "platform/router.h"
#include "platform/router_host.h"
#include "platform/storage_box.h"
#include "platform/termination_signals.h"
#include "platform/window/window_manager.h"

namespace tandrel {

// The window has no parent, so the destructor deletes it. The notice overlay stays out of the
// layout, which holds the router host alone and gives it the full area.
MyApp::MyApp() : window_(new QWidget), connectivity_(new ConnectivityNotifier(this)) {
    window_->setWindowTitle(BuildConfig::instance().config().appName);
    window_->setWindowIcon(AppImages::icon(getTrayImagePath()));
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RouterHost(window_));
    new NoticeOverlay(window_);
    WindowManager::instance().attach(window_);
}

// The tray icon is a child of this object and is destroyed after this body, so it can still be
// hidden here; the parentless window has to be deleted by hand.
MyApp::~MyApp() {
    if (tray_) {
        tray_->hide();
    }
    delete window_;
}

// The type is checked first, since reading another JSON type as a string would throw.
// "INITIALPAGE.AUTHORIZED" gives "/main"; a missing entry, another type or any other text, such as
// the "INITIALPAGE.NO_AUTH" stored at sign-out, falls through to "/signin".
QString MyApp::initialRoute(const StorageBox& box) {
    const auto stored = box.read(QStringLiteral("initialPage"));
    if (stored && stored->is_string()) {
        const std::string page = stored->get<std::string>();
        if (page == "INITIALPAGE.SELECT_WORKSPACE") {
            return QStringLiteral("/select-workspace");
        }
        if (page == "INITIALPAGE.AUTHORIZED") {
            return QStringLiteral("/main");
        }
    }
    return QStringLiteral("/signin");
}

QStringList MyApp::getSupportedLocal() {
    return {QStringLiteral("en"), QStringLiteral("ms"), QStringLiteral("cn")};
}

QString MyApp::getTrayImagePath() {
#ifdef Q_OS_WIN
    return QStringLiteral(":/images/ic_launcher.ico");
#else
    return QStringLiteral(":/images/ic_launcher.png");
#endif
}

// Starts from the current palette, so roles not set here keep their values. runApplication() calls
// it ahead of the sub-window branch, so both kinds of window get this look.
void MyApp::applyTheme() {
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, AppColors::primary);
    palette.setColor(QPalette::Link, AppColors::primary);
    palette.setColor(QPalette::Window, AppColors::pageBackground);
    palette.setColor(QPalette::WindowText, AppColors::textPrimary);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, AppColors::textPrimary);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, AppColors::textPrimary);
    QApplication::setPalette(palette);
}

void MyApp::start(bool hidden) {
    InitialBinding::dependencies();
    // Made before the shortcuts and the tray, which both connect to it; until this line
    // instantCapture() returns null.
    instant_ = new InstantCapture(window_, this);
    shortcuts_ = std::make_shared<InstantShortcuts>(StorageBox::open());
    connect(shortcuts_.get(), &InstantShortcuts::triggered, instant_, &InstantCapture::submit);
    connect(shortcuts_.get(), &InstantShortcuts::changed, this, &MyApp::updateTrayEntries);
    // The factory returns the object made above each time it runs, so code that gets the shortcuts
    // from it works on the very ones connected here.
    Container::instance().lazyPut<InstantShortcuts>([shortcuts = shortcuts_] { return shortcuts; },
                                                    /*recreatable=*/true,
                                                    QStringLiteral("InstantShortcuts"));
    auto& router = Router::instance();
    router.setRoutes(AppPages::routes());
    const QString first = initialRoute(StorageBox::open());
    if (router.hasRoute(first)) {
        router.offAllNamed(first);
    }
    StartupProbe::attachIfRequested(window_);
    auto* ready = new WindowReadySequence(window_);
    // The tray costs a D-Bus round; the window comes first, the tray and then the connectivity
    // listener follow once it is in place.
    connect(ready, &WindowReadySequence::finished, this, [this, hidden] {
        initSystemTray();
        if (hidden && !tray_) {
            // No tray to show it from: a hidden window could never be reached.
            onTrayClicked();
        }
        connectivity_->watch(Connectivity::instance());
        XwaylandNotice::start(window_, StorageBox::open(), XwaylandFallback::currentVerdict());
        emit windowReady();
    });
    // Started only after the handler is connected, so the finished signal cannot be missed.
    ready->start(hidden);
}

// Without a system tray this returns early: tray_ stays null, trayEntries_ stays empty and closing
// the last window still ends the program. instant_ must be set before, as the entries and the
// message for a dropped request connect to it.
void MyApp::initSystemTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    tray_ = new QSystemTrayIcon(AppImages::icon(getTrayImagePath()), this);
    new TrayUploadStatus(tray_, tray_->icon());
    auto* menu = new QMenu;
    // A disabled entry tells why in its tooltip.
    menu->setToolTipsVisible(true);
    for (const ShortcutSettings::Action& action : ShortcutSettings::actions()) {
        QAction* entry = menu->addAction(action.label);
        const InstantRequest request = action.request;
        connect(entry, &QAction::triggered, instant_, [this, request] { instant_->submit(request); });
        trayEntries_.append({action.name, entry});
    }
    updateTrayEntries();
    connect(menu, &QMenu::aboutToShow, this, &MyApp::updateTrayEntries);
    // The recording's time and pause show in its entries while the menu is open.
    auto* trayTick = new QTimer(tray_);
    // Ticks each second whether the menu is open or not. The aboutToShow connection refreshes as
    // well, so a menu just opened does not start with a time up to a second old.
    trayTick->setInterval(1000);
    connect(trayTick, &QTimer::timeout, this, &MyApp::updateTrayEntries);
    trayTick->start();
    menu->addSeparator();
    // Shown while a delayed screenshot counts down: the window may be out of sight then.
    QAction* cancelCapture = menu->addAction(QStringLiteral("Cancel screenshot"));
    cancelCapture->setVisible(false);
    connect(menu, &QMenu::aboutToShow, cancelCapture, [cancelCapture] {
        auto& container = Container::instance();
        // Decided anew at each opening: a countdown with 3 left shows the entry, while 0 or no
        // controller hides it. hasInstance is asked first, so find runs only when the controller
        // is there.
        cancelCapture->setVisible(container.hasInstance<CaptureController>() &&
                                  container.find<CaptureController>()->countdown() > 0);
    });
    connect(cancelCapture, &QAction::triggered, this, [] {
        auto& container = Container::instance();
        if (container.hasInstance<CaptureController>()) {
            container.find<CaptureController>()->cancelCountdown();
        }
    });
    QAction* exitAction = menu->addAction(QStringLiteral("Exit"));
    connect(exitAction, &QAction::triggered, this, &MyApp::exit);
    tray_->setContextMenu(menu);
    connect(instant_, &InstantCapture::dropped, tray_, [this](const QString& reason) {
        tray_->showMessage(QStringLiteral("Tandrel"), reason);
    });
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is a plain click; other activations, such as the request for the context menu,
        // must not toggle the window.
        if (reason == QSystemTrayIcon::Trigger) {
            onTrayClicked();
        }
    });
    // With a tray the program lives on when its window is closed; "Exit" ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    tray_->show();
}

// Rewrites each entry from the current state instead of adjusting its old text, so the timer, the
// opening menu and shortcut changes can call it in any order. Before the tray exists the list is
// empty and nothing is written.
void MyApp::updateTrayEntries() {
    auto& container = Container::instance();
    const bool recording = container.hasInstance<RecorderController>() &&
                           container.find<RecorderController>()->isRecording();
    const bool paused = recording && container.find<RecorderController>()->isPaused();
    // The time in the file so far: a pause does not count.
    const QString elapsed =
        recording ? QStringLiteral(" (%1%2)").arg(paused ? QStringLiteral("Paused, ") : QString(),
                                                  container.find<RecorderController>()->formatedTime())
                  : QString();
    for (const auto& [name, entry] : trayEntries_) {
        const ShortcutSettings::Action* action = ShortcutSettings::action(name);
        // Keys are shown only for a shortcut in the Active state; otherwise the entry has its
        // label alone, without a tab.
        const QKeySequence keys = shortcuts_ && shortcuts_->state(name) == ShortcutState::Active
                                      ? shortcuts_->keys(name)
                                      : QKeySequence();
        // The recording entry starts a recording or stops the running one.
        QString label = recording && name == QLatin1String("toggleRecording")
                            ? QStringLiteral("Stop recording") + elapsed
                            : action->label;
        if (action->request.pause) {
            label = (paused ? QStringLiteral("Resume recording") : action->label) + elapsed;
            entry->setEnabled(recording);
        }
        // The menu shows what follows a tab as the entry's shortcut.
        entry->setText(keys.isEmpty() ? label
                                      : label + QLatin1Char('\t') +
                                            keys.toString(QKeySequence::NativeText));
        if (action->request.action == InstantRequest::Action::Capture &&
            action->request.target == CaptureMode::Scroll) {
            // The text is both flag and explanation: empty enables the entry, anything else
            // disables it and becomes its tooltip.
            const QString unavailable = ScreenCapture::scrollUnavailableReason();
            entry->setEnabled(unavailable.isEmpty());
            entry->setToolTip(unavailable);
        }
    }
}

void MyApp::onTrayClicked() {
    // The flag starts as true, so the first call turns it false and shows the window, and the next
    // one closes it. It follows the calls, not the window's visibility; start() relies on that
    // first call when a hidden start finds no tray.
    windowToggle_ = !windowToggle_;
    if (windowToggle_) {
        window_->close();
    } else {
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
}

// The tray's "Exit" and a termination signal both end here. Once a tray exists, closing the window
// does not end the program, hence the explicit quit; the storage is flushed before it.
void MyApp::exit() {
    if (tray_) {
        tray_->hide();
    }
    window_->close();
    StorageBox::flushAll();
    QApplication::quit();
}

namespace {

// The main window's command line; a sub-window's arguments are not one.
std::optional<CommandLine::Result> mainCommandLine(int argc, char** argv, int& exitCode) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // exitCode is left alone here and for a normal run, so the caller's negative start value means
    // go on. Help and version set 0, a bad command line sets kUsageError.
    if (SubWindowArguments::isSubWindow(arguments.mid(1))) {
        return std::nullopt;
    }
    const CommandLine::Result parsed = CommandLine::parse(arguments);
    switch (parsed.outcome) {
        case CommandLine::Outcome::Run:
            return parsed;
        case CommandLine::Outcome::Help:
        case CommandLine::Outcome::Version:
            fputs(qPrintable(parsed.text + QLatin1Char('\n')), stdout);
            exitCode = 0;
            break;
        case CommandLine::Outcome::Error:
            fputs(qPrintable(QStringLiteral("tandrel: %1\nTry 'tandrel --help'.\n").arg(parsed.text)),
                  stderr);
            exitCode = CommandLine::kUsageError;
            break;
    }
    return std::nullopt;
}

// A logout, a shutdown or Ctrl+C: a running recording is stopped first, so its file is
// complete, then the program ends as its Exit does.
QCoro::Task<> endOnSignal(QPointer<MyApp> root) {
    // Only the first signal does the work: exchange returns the earlier value, so a second signal
    // during the wait below returns at once.
    static bool ending = false;
    if (std::exchange(ending, true)) {
        co_return;
    }
    Container& container = Container::instance();
    const QString tag = QString::fromLatin1(ScreenRecorderChannel::kChannelName);
    if (container.hasInstance<MethodChannel>(tag)) {
        const std::shared_ptr<MethodChannel> recorder = container.find<MethodChannel>(tag);
        // Either stop ends whichever recording runs; none running answers at once.
        auto stopping =
            recorder->invokeMethod(QLatin1String(recorder_method::kStopRecordEntireScreen));
        co_await stopping;
    }
    // The root may have been destroyed during the wait; the QPointer is null then.
    if (root) {
        root->exit();
    }
}

int refusedWith(const QString& refusal) {
    fputs(qPrintable(QStringLiteral("tandrel: %1\n").arg(refusal)), stderr);
    return 1;
}

}  // namespace

int runApplication(int argc, char** argv) {
    int exitCode = -1;
    const std::optional<CommandLine::Result> commandLine = mainCommandLine(argc, argv, exitCode);
    if (exitCode >= 0) {
        return exitCode;
    }
    // Empty only for a sub-window, since the other empty results have returned above. The
    // sub-window branch below returns too, so the later uses of *request find a value.
    const std::optional<InstantRequest> request =
        commandLine ? std::optional(commandLine->request) : std::nullopt;
    // Started for the tray (the session's autostart, the bus activation): a running program
    // is already there, and is left as it is.
    const bool hidden = commandLine && commandLine->hidden;
    // A broken build setting ends every start, a handed-over one too.
    BuildConfig::instantiate(EnvConfig::fromSettings());
    // A running program takes a capture or a recording at once, before this one connects to
    // the display. A plain start skips that round: it is nearly always the only one, and the
    // claim below still hands it over when another runs.
    if (request && !hidden && request->action != InstantRequest::Action::Show) {
        // Qt permits one application object at a time. This one serves the offer and is gone at
        // the end of the block, before the QApplication is made.
        QCoreApplication probe(argc, argv);
        QString refusal;
        switch (InstanceClient::offer(*request, &refusal)) {
            case InstanceClient::Outcome::HandedOver:
                return 0;
            case InstanceClient::Outcome::Refused:
                return refusedWith(refusal);
            case InstanceClient::Outcome::NotRunning:
                break;
        }
    }

    // Declared before app and joined by a guard declared after it, so on each later return the
    // warm-up is joined while the application object still exists.
    FontWarmup fonts;
    QApplication app(argc, argv);
    fonts.applicationReady();
    const auto fontsDone = qScopeGuard([&fonts] { fonts.join(); });
    QApplication::setApplicationName(QStringLiteral("Tandrel"));
    QApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));
    QGuiApplication::setDesktopFileName(AppIdentity::desktopId());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MyApp::applyTheme();

    const QStringList args = app.arguments().mid(1);
    if (SubWindowArguments::isSubWindow(args)) {
        return runSubWindow(SubWindowArguments::parse(args));
    }

    MyApp* root = nullptr;
    // The handler holds root by reference and so sees the assignment made further down; a request
    // that arrives earlier is told that the program is still starting.
    InstanceBus bus([&root](InstantRequest asked) -> QCoro::Task<QString> {
        if (!root) {
            co_return QStringLiteral("Tandrel is still starting");
        }
        co_return co_await root->instantCapture()->answer(asked);
    });
    switch (bus.claim()) {
        case InstanceBus::Claim::TakenByAnother: {
            if (hidden) {
                return 0;
            }
            // Another program runs: it takes the request (a plain start shows its window).
            const QString refusal = InstanceClient::handOver(*request);
            return refusal.isEmpty() ? 0 : refusedWith(refusal);
        }
        case InstanceBus::Claim::NoBus:
            qWarning().noquote() << "tandrel: no session bus (" + bus.problem() +
                                        "): another start will not find this one";
            break;
        case InstanceBus::Claim::Owned:
            break;
    }

    StorageBox::open();
    // Covers endings that do not pass through MyApp::exit(), such as closing the last window when
    // there is no tray.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { StorageBox::flushAll(); });
    MyApp main;
    root = &main;
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &main,
                     [&main] { endOnSignal(&main); });
    main.start(hidden);
    // Show asks for no more than the start itself. Other requests wait for windowReady, when the
    // window, the tray and the connectivity watch have been set up.
    if (request->action != InstantRequest::Action::Show) {
        QObject::connect(&main, &MyApp::windowReady, &main, [&main, asked = *request] {
            main.instantCapture()->submit(asked);
        });
    }
    return app.exec();
}

}  // namespace tandrel
