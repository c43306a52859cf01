#include "app/startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace tandrel {

namespace {
long residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}
}  // namespace

void StartupProbe::attachIfRequested(QWidget* window, const QString& firstScreen) {
    if (qEnvironmentVariableIsSet("TANDREL_BENCH_STARTUP")) {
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
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        painted_ = true;
        qApp->removeEventFilter(this);
        if (!firstScreen_.isEmpty()) {
            std::printf("first-screen %s\n", qPrintable(firstScreen_));
        }
        std::printf("first-paint\n");
        std::fflush(stdout);
        const int idleMs = qEnvironmentVariableIntValue("TANDREL_BENCH_STARTUP");
        QTimer::singleShot(idleMs > 0 ? idleMs : 3000, [] {
            std::printf("idle-rss-kib %ld\n", residentKib());
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tandrel
