// The program's side of bench/wayland/run, inside the Wayland test desktop:
//   wayland_bench shot FOLDER COUNT     COUNT full-screen screenshots through the portal, one
//                                       after another; prints the milliseconds they took
//   wayland_bench record FILE SECONDS   one recording through the portal and PipeWire
//   wayland_bench cast SECONDS          opens a screen cast, prints its PipeWire node, holds it
#include <qcoro/qcorotask.h>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <unistd.h>

#include "platform/capture/portal_capture_layer.h"
#include "platform/capture/screen_capture.h"
#include "portal_screen_cast.h"
#include "screenrecorder/portal_recorder_channel.h"

namespace {

using namespace tandrel;

// Each subcommand blocks in wait() until its tasks finish and hands main() the exit code: 0 when
// done, 1 when a step failed, with the reason on stderr. Stdout carries nothing but result
// numbers. This store drops any token it is given, so a recording leaves none for the next run.
class NoTokens : public RestoreTokenStore {
  public:
    QString restoreToken() const override { return {}; }
    void setRestoreToken(const QString&) override {}
};

// Runs an event loop until the task ends, so the application object in main() must exist first.
// The task is moved in and cannot be awaited again.
template <class T>
T wait(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

// The clock covers the whole series, so the figure is a total: 10 shots of 400 ms each print about
// 4000. The first failed shot ends the run with no figure printed.
int shots(const QString& folder, int count) {
    ScreenCapture capture(std::make_shared<PortalCaptureLayer>());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        if (!wait(capture.capture(QDir(folder).filePath(QString("shot-%1.png").arg(i)),
                                  CaptureMode::Screen))) {
            std::fprintf(stderr, "screenshot failed: %s\n", qPrintable(capture.errorString()));
            return 1;
        }
    }
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}

int record(const QString& file, int seconds) {
    PortalRecorderChannel channel(std::make_shared<NoTokens>());
    const MethodResult started =
        wait(channel.invokeMethod("startRecordEntireScreen", {{"path", file}}));
    if (started.isError()) {
        std::fprintf(stderr, "start: %s\n", qPrintable(started.error().message));
        return 1;
    }
    // qWait keeps handling events; a plain sleep would block this thread's event loop during the
    // recording.
    QTest::qWait(seconds * 1000);
    const MethodResult stopped = wait(channel.invokeMethod("stopRecordEntireScreen"));
    if (stopped.isError()) {
        std::fprintf(stderr, "stop: %s\n", qPrintable(stopped.error().message));
        return 1;
    }
    return 0;
}

int cast(int seconds) {
    PortalScreenCast screenCast;
    const PortalScreenCast::Opened opened =
        wait(screenCast.open(PortalScreenCast::Monitor, QString()));
    if (opened.result.isError()) {
        std::fprintf(stderr, "cast: %s\n", qPrintable(opened.result.error().message));
        return 1;
    }
    std::printf("%u\n", opened.node);
    // Stdout into a pipe is fully buffered: without the flush a reader would get the node only
    // after the hold.
    std::fflush(stdout);
    QTest::qWait(seconds * 1000);
    ::close(opened.fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts too, so three words make four arguments. A number that does not
    // parse becomes 0.
    if (args.size() == 4 && args[1] == "shot") {
        return shots(args[2], args[3].toInt());
    }
    if (args.size() == 4 && args[1] == "record") {
        return record(args[2], args[3].toInt());
    }
    if (args.size() == 3 && args[1] == "cast") {
        return cast(args[2].toInt());
    }
    std::fprintf(stderr, "usage: wayland_bench shot FOLDER COUNT | record FILE SECONDS | cast SECONDS\n");
    return 2;
}
