#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <utility>

class QAction;
class QSystemTrayIcon;
class QWidget;

namespace tandrel {

class StorageBox;
class ConnectivityNotifier;
class InstantCapture;
class InstantShortcuts;

// The root of the main window: its window with the router and notices, the first route from
// the stored sign-in state, the tray icon with the capture entries, the connectivity notices,
// and the instant capture with its global shortcuts.
class MyApp : public QObject {
    Q_OBJECT
public:
    MyApp();
    ~MyApp() override;

    // "/signin", "/select-workspace" or "/main" from the stored `initialPage`.
    static QString initialRoute(const StorageBox& box);
    static QStringList getSupportedLocal();
    static QString getTrayImagePath();
    // Theme: primary 0xFF2D72CB, Noto Sans.
    static void applyTheme();

    // Hidden: the window stays closed until the tray shows it (the session's autostart start).
    void start(bool hidden = false);
    QWidget* window() const { return window_; }
    // Made by start().
    InstantCapture* instantCapture() const { return instant_; }
    // Tray click: the first click shows the window, the second closes it, and so on.
    void onTrayClicked();
    void exit();

signals:
    // The window is in place (after the window-ready sequence).
    void windowReady();

private:
    void initSystemTray();
    void updateTrayEntries();

    QWidget* window_;
    QSystemTrayIcon* tray_ = nullptr;
    InstantCapture* instant_ = nullptr;
    std::shared_ptr<InstantShortcuts> shortcuts_;
    QList<std::pair<QString, QAction*>> trayEntries_;
    ConnectivityNotifier* connectivity_;
    bool windowToggle_ = true;
};

// Starts the program: the main window, or a sub-window when started with "multi_window".
int runApplication(int argc, char** argv);

}  // namespace tandrel
