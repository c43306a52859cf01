// `scroll_bench page` shows a long page of our own (three screens of distinct rows, a sticky
// header, a fixed footer, a blinking caret) and prints "ready"; `scroll_bench capture`, in
// another process, takes it with the scrolling capture and prints, on one line:
//   <stitch ms per grab> <grab ms of the area> <result height> <result width>
//   <peak memory growth KiB, capture and PNG>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <optional>

#include "long_page_window.h"
#include "platform/capture/screen_grabber.h"
#include "platform/capture/scroll_notice.h"
#include "platform/capture/scroll_session.h"
#include "platform/capture/striped_png_writer.h"
#include "platform/process_status.h"

using namespace tandrel;

namespace {

constexpr int kGrabRuns = 30;

double grabMs(const QRect& area) {
    const ScreenGrabber grabber;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kGrabRuns; ++i) {
        if (grabber.grabArea(area).isNull()) {
            return -1;
        }
    }
    return timer.nsecsElapsed() / 1e6 / kGrabRuns;
}

// The peak resident size starts again from the current one.
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// Where the page window lies: the same in both processes.
QRect pageArea() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(20, 20, screen.width() * 3 / 4, screen.height() * 3 / 4);
}

QCoro::Task<> measure(int* status) {
    const QRect area = pageArea();
    const double grab = grabMs(area);
    {
        // The program's widgets are warm when a capture starts: styles and fonts are not the
        // capture's memory.
        ScrollNotice warm;
        warm.show();
        QTimer shown;
        shown.setSingleShot(true);
        shown.start(200);
        co_await shown;
    }
    QTemporaryDir dir;
    const qint64 before = processStatusKib("VmRSS:");
    resetPeak();
    ScrollSession session(area, ScrollSession::Options{});
    const ScrollSession::End end = co_await session.run();
    const QString failure =
        StripedPngWriter::write(session.stitcher().stripes(), dir.filePath("page.png"));
    const qint64 peak = processStatusKib("VmHWM:");
    if (end != ScrollSession::End::PageEnd || !failure.isEmpty() || grab <= 0) {
        std::fprintf(stderr, "the page was not taken whole (%d): %s %s\n", int(end),
                     qPrintable(session.message()), qPrintable(failure));
        *status = 1;
        co_return;
    }
    std::printf("%.3f %.3f %d %d %lld\n", session.stitchMsPerGrab(), grab,
                session.stitcher().height(), session.stitcher().width(),
                static_cast<long long>(peak - before));
    *status = 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList words = QCoreApplication::arguments().mid(1);
    if (words == QStringList{QStringLiteral("page")}) {
        const QRect area = pageArea();
        test::LongPageWindow window(area.topLeft(), area.width(), area.height(),
                                    3 * area.height());
        window.show();
        QTimer::singleShot(500, [] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
        return app.exec();
    }
    if (words != QStringList{QStringLiteral("capture")}) {
        std::fprintf(stderr, "usage: scroll_bench page|capture\n");
        return 2;
    }
    int status = 1;
    auto run = [&]() -> QCoro::Task<> {
        co_await measure(&status);
        QApplication::quit();
    };
    QTimer::singleShot(0, [&] { run(); });
    app.exec();
    return status;
}
