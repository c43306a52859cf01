/*
 * Times the start of the program from inside, through an event filter on the application object.
 * The first matching paint prints the markers and starts a single timer, whose callback reports
 * the memory in use and ends the event loop.
 */
#include "app/startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/process_status.h"

namespace tandrel {

void StartupProbe::attachIfRequested(QWidget* window, const QString& firstScreen) {
    if (qEnvironmentVariableIsSet("TANDREL_BENCH_STARTUP")) {
        // The window is the probe's parent and deletes it, so the pointer need not be kept.
        new StartupProbe(window, firstScreen);
    }
}

// Watches the whole application: the pages cover the window, so its first paint reaches one of
// its children rather than the window itself.
StartupProbe::StartupProbe(QWidget* window, const QString& firstScreen)
    : QObject(window), window_(window), firstScreen_(firstScreen) {
    qApp->installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
    // window() gives the top-level widget above the painted one, so a paint in a nested child
    // counts and one in another top-level window does not.
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        painted_ = true;
        qApp->removeEventFilter(this);
        if (!firstScreen_.isEmpty()) {
            std::printf("first-screen %s\n", qPrintable(firstScreen_));
        }
        std::printf("first-paint\n");
        // Output to a pipe is buffered in blocks; without the flush a reader would get the marker
        // late.
        std::fflush(stdout);
        // Text that is not a number reads as 0, and anything not above 0 means 3000 ms; "500"
        // means 500 ms.
        const int idleMs = qEnvironmentVariableIntValue("TANDREL_BENCH_STARTUP");
        QTimer::singleShot(idleMs > 0 ? idleMs : 3000, [] {
            std::printf("idle-rss-kib %lld\n", static_cast<long long>(processStatusKib("VmRSS:")));
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tandrel
