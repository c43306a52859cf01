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

void StartupProbe::attachIfRequested(QWidget* window) {
    if (qEnvironmentVariableIsSet("TANDREL_BENCH_STARTUP")) {
        new StartupProbe(window);
    }
}

StartupProbe::StartupProbe(QWidget* window) : QObject(window) { window->installEventFilter(this); }

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!painted_ && event->type() == QEvent::Paint) {
        painted_ = true;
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
