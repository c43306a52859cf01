// Records the whole screen into the file named by its argument, as the program's main window
// does, until SIGTERM or SIGINT stops it properly (or SIGKILL cuts it off). Prints "recording"
// once the first picture is in, and "stopped" with the stop's answer.
#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#include "platform/termination_signals.h"
#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"

namespace {

QCoro::Task<> run(tandrel::ScreenRecorderChannel& channel, QString path) {
    using namespace tandrel;
    const QVariantMap arguments{{QLatin1String(recorder_key::kPath), path}};
    auto starting =
        channel.invokeMethod(QLatin1String(recorder_method::kStartRecordEntireScreen), arguments);
    const MethodResult started = co_await starting;
    if (started.isError()) {
        std::printf("failed %s\n", qPrintable(started.error().code));
        std::fflush(stdout);
        QCoreApplication::exit(1);
        co_return;
    }
    std::printf("recording\n");
    std::fflush(stdout);
}

QCoro::Task<> stop(tandrel::ScreenRecorderChannel& channel) {
    using namespace tandrel;
    auto stopping = channel.invokeMethod(QLatin1String(recorder_method::kStopRecordEntireScreen));
    const MethodResult stopped = co_await stopping;
    std::printf("stopped %s\n", stopped.isSuccess() ? "true" : qPrintable(stopped.error().code));
    std::fflush(stdout);
    QCoreApplication::exit(stopped.isSuccess() ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: recording_helper FILE\n");
        return 2;
    }
    tandrel::ScreenRecorderChannel channel;
    tandrel::TerminationSignals termination;
    if (!termination.isActive()) {
        std::fprintf(stderr, "cannot take SIGTERM and SIGINT\n");
        return 2;
    }
    QObject::connect(&termination, &tandrel::TerminationSignals::terminationRequested, &app,
                     [&channel] { stop(channel); });
    const QString path = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(0, &app, [&channel, path] { run(channel, path); });
    return app.exec();
}
