// Takes full-screen screenshots as the Screenshoot tab does and opens each in its preview
// window, one after another: prints "start" at each capture request; the preview (run with
// TANDREL_BENCH_STARTUP) prints its first paint and idle memory on the same output and quits.
// Usage: preview_bench <folder> <runs> <tandrel executable>
#include <QApplication>
#include <QCoro/QCoroSignal>
#include <cstdio>

#include "app/core/utils/sub_window_opener.h"
#include "platform/capture/screen_capture.h"
#include "platform/multi_window.h"

using namespace tandrel;

namespace {

QCoro::Task<int> run(QString folder, int runs) {
    auto& windows = MultiWindow::instance();
    ScreenCapture capture;
    for (int i = 0; i < runs; ++i) {
        std::printf("start\n");
        std::fflush(stdout);
        const QString path = QStringLiteral("%1/screenshoot-%2.png").arg(folder).arg(i);
        if (!co_await capture.capture(path, CaptureMode::Screen)) {
            std::fprintf(stderr, "capture failed: %s\n", qPrintable(capture.errorString()));
            co_return 1;
        }
        const qint64 id = SubWindowOpener::open(
            Json{{"imagePath", toStd(path)}, {"type", "CAPTURE"}}, SubWindowOpener::kCapturePreviewSize);
        if (id < 0) {
            co_return 1;
        }
        qint64 closed = -1;
        while (closed != id) {
            closed = co_await qCoro(&windows, &MultiWindow::windowClosed);
        }
    }
    co_return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: preview_bench <folder> <runs> <tandrel>\n");
        return 2;
    }
    MultiWindow::instance().setExecutable(QString::fromLocal8Bit(argv[3]));
    MultiWindow::instance().setMethodHandler([](const MultiWindow::MethodCall&, qint64) { return true; });
    int code = 0;
    QMetaObject::invokeMethod(&app, [&] {
        [](QString folder, int runs, int* result) -> QCoro::Task<> {
            *result = co_await run(folder, runs);
            QApplication::quit();
        }(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), &code);
    }, Qt::QueuedConnection);
    app.exec();
    return code;
}
