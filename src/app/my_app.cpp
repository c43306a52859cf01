#include "app/my_app.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "app/bindings/initial_binding.h"
#include "app/connectivity_notifier.h"
#include "app/core/utils/app_images.h"
#include "app/core/values/app_colors.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/routes/app_pages.h"
#include "app/startup_probe.h"
#include "app/sub_window.h"
#include "app/tray_upload_status.h"
#include "app/window_ready_sequence.h"
#include "flavors/app_identity.h"
#include "flavors/build_config.h"
#include "platform/connectivity.h"
#include "platform/container.h"
#include "platform/font_warmup.h"
#include "platform/notice_overlay.h"
#include "platform/router.h"
#include "platform/router_host.h"
#include "platform/storage_box.h"
#include "platform/window/window_manager.h"

namespace tandrel {

MyApp::MyApp() : window_(new QWidget), connectivity_(new ConnectivityNotifier(this)) {
    window_->setWindowTitle(BuildConfig::instance().config().appName);
    window_->setWindowIcon(AppImages::icon(getTrayImagePath()));
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RouterHost(window_));
    new NoticeOverlay(window_);
    WindowManager::instance().attach(window_);
}

MyApp::~MyApp() {
    if (tray_) {
        tray_->hide();
    }
    delete window_;
}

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
    });
    ready->start(hidden);
}

void MyApp::initSystemTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    tray_ = new QSystemTrayIcon(AppImages::icon(getTrayImagePath()), this);
    new TrayUploadStatus(tray_, tray_->icon());
    auto* menu = new QMenu;
    // Shown while a delayed screenshot counts down: the window may be out of sight then.
    QAction* cancelCapture = menu->addAction(QStringLiteral("Cancel screenshot"));
    cancelCapture->setVisible(false);
    connect(menu, &QMenu::aboutToShow, cancelCapture, [cancelCapture] {
        auto& container = Container::instance();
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
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            onTrayClicked();
        }
    });
    // With a tray the program lives on when its window is closed; "Exit" ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    tray_->show();
}

void MyApp::onTrayClicked() {
    windowToggle_ = !windowToggle_;
    if (windowToggle_) {
        window_->close();
    } else {
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
}

void MyApp::exit() {
    if (tray_) {
        tray_->hide();
    }
    window_->close();
    StorageBox::flushAll();
    QApplication::quit();
}

int runApplication(int argc, char** argv, bool hidden) {
    FontWarmup fonts;
    BuildConfig::instantiate(EnvConfig::fromSettings());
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

    StorageBox::open();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { StorageBox::flushAll(); });
    MyApp root;
    root.start(hidden);
    return app.exec();
}

}  // namespace tandrel
