#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QSystemTrayIcon;
class QWidget;

namespace tandrel {

class StorageBox;
class ConnectivityNotifier;

// The root of the main window: its window with the router and notices, the first route from
// the stored sign-in state, the tray icon and the connectivity notices.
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
    // Tray click: the first click shows the window, the second closes it, and so on.
    void onTrayClicked();
    void exit();

private:
    void initSystemTray();

    QWidget* window_;
    QSystemTrayIcon* tray_ = nullptr;
    ConnectivityNotifier* connectivity_;
    bool windowToggle_ = true;
};

// Starts the program: the main window, or a sub-window when started with "multi_window".
// `hidden` starts the main window in the tray.
int runApplication(int argc, char** argv, bool hidden = false);

}  // namespace tandrel
