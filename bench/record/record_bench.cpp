// Two roles, both on the X display of $DISPLAY:
//   record_bench scene                   shows something moving, prints "ready", stays
//   record_bench record <path> <seconds> records the whole screen into <path> for <seconds>
//                                        through the screen recorder channel
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QTest>

#include <cstdio>

#include "moving_scene.h"
#include "screenrecorder/screen_recorder_channel.h"

namespace {

int showScene() {
    tandrel::bench::MovingScene scene(QRect(160, 90, 960, 540));
    scene.show();
    if (!QTest::qWaitForWindowExposed(&scene)) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

bool succeeded(const tandrel::MethodResult& result, const char* what) {
    if (result.isError()) {
        std::fprintf(stderr, "%s failed: %s %s\n", what, qPrintable(result.error().code),
                     qPrintable(result.error().message));
    }
    return result.isSuccess();
}

int record(const QString& path, int seconds) {
    tandrel::ScreenRecorderChannel channel;
    if (!succeeded(
            QCoro::waitFor(channel.invokeMethod("startRecordEntireScreen", {{"path", path}})),
            "start")) {
        return 1;
    }
    QTest::qWait(seconds * 1000);
    return succeeded(QCoro::waitFor(channel.invokeMethod("stopRecordEntireScreen")), "stop") ? 0
                                                                                             : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool scene = argc == 2 && qstrcmp(argv[1], "scene") == 0;
    if (scene) {
        QApplication app(argc, argv);
        return showScene();
    }
    // Recording needs no GUI: only the channel's event loop.
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == "record") {
        return record(arguments[2], qMax(1, arguments[3].toInt()));
    }
    std::fprintf(stderr, "usage: record_bench scene | record <path> <seconds>\n");
    return 2;
}
