// Two roles, both on the X display of $DISPLAY:
//   capture_bench scene                     shows the desktop scene, prints "ready", stays
//   capture_bench capture <folder> <runs>   takes <runs> whole-screen screenshots through the
//                                           capture facility; prints the median time in ms and
//                                           the size of the last file in bytes
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "desktop_scene.h"
#include "platform/capture/screen_capture.h"

namespace {

int showScene() {
    tandrel::bench::DesktopScene scene;
    scene.show();
    if (!QTest::qWaitForWindowExposed(&scene)) {
        return 1;
    }
    QTest::qWait(300);
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

int capture(const QString& folder, int runs) {
    tandrel::ScreenCapture facility;
    const QString path = folder + "/ours.png";
    const int warmups = 2;
    std::vector<double> times;
    for (int i = 0; i < warmups + runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!QCoro::waitFor(facility.capture(path, tandrel::CaptureMode::Screen))) {
            std::fprintf(stderr, "capture failed: %s\n", qPrintable(facility.errorString()));
            return 1;
        }
        if (i >= warmups) {
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%.2f %lld\n", times[times.size() / 2], QFileInfo(path).size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 2 && arguments[1] == "scene") {
        return showScene();
    }
    if (arguments.size() == 4 && arguments[1] == "capture") {
        return capture(arguments[2], qMax(1, arguments[3].toInt()));
    }
    std::fprintf(stderr, "usage: capture_bench scene | capture <folder> <runs>\n");
    return 2;
}
