// Roles, all on the X display of $DISPLAY:
//   record_bench scene                   shows something moving, prints "ready", stays
//   record_bench beep-flash <output>     flashes a square once a second while beeping into the
//                                        sound server output <output>, prints "ready", stays
//   record_bench record [--sound <sound> --device <device>] <path> <seconds>
//                                        records the whole screen into <path> for <seconds>
//                                        through the screen recorder channel, with the channel's
//                                        "sound" and "soundDevice" when given
//   record_bench record --region <x> <y> <width> <height> <path> <seconds>
//                                        records that area of the screen the same way
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QTest>

#include <cstdio>

#include "beep_flash.h"
#include "moving_scene.h"
#include "screenrecorder/screen_recorder_channel.h"

namespace {

int showScene(QWidget& scene) {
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

int record(const QString& path, int seconds, const QString& sound, const QString& device,
           const QRect& region = {}) {
    tandrel::ScreenRecorderChannel channel;
    QVariantMap arguments{{"path", path}};
    if (!sound.isEmpty()) {
        arguments.insert("sound", sound);
        arguments.insert("soundDevice", device);
    }
    QString start = "startRecordEntireScreen";
    if (!region.isEmpty()) {
        start = "startRecordRegion";
        arguments.insert({{"x", region.x()}, {"y", region.y()}, {"width", region.width()},
                          {"height", region.height()}});
    }
    if (!succeeded(QCoro::waitFor(channel.invokeMethod(start, arguments)), "start")) {
        return 1;
    }
    QTest::qWait(seconds * 1000);
    return succeeded(QCoro::waitFor(channel.invokeMethod("stopRecordEntireScreen")), "stop") ? 0
                                                                                             : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], "scene") == 0) {
        QApplication app(argc, argv);
        tandrel::bench::MovingScene scene(QRect(160, 90, 960, 540));
        return showScene(scene);
    }
    if (argc == 3 && qstrcmp(argv[1], "beep-flash") == 0) {
        QApplication app(argc, argv);
        // Beside the moving scene; the run script reads this square back from the recording.
        tandrel::bench::BeepFlash flash(QRect(1300, 700, 200, 200), QString::fromLocal8Bit(argv[2]));
        return flash.isPlaying() ? showScene(flash) : 1;
    }
    // Recording needs no GUI: only the channel's event loop.
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == "record") {
        return record(arguments[2], qMax(1, arguments[3].toInt()), {}, {});
    }
    if (arguments.size() == 8 && arguments[1] == "record" && arguments[2] == "--sound" &&
        arguments[4] == "--device") {
        return record(arguments[6], qMax(1, arguments[7].toInt()), arguments[3], arguments[5]);
    }
    if (arguments.size() == 9 && arguments[1] == "record" && arguments[2] == "--region") {
        const QRect region(arguments[3].toInt(), arguments[4].toInt(), arguments[5].toInt(),
                           arguments[6].toInt());
        return record(arguments[7], qMax(1, arguments[8].toInt()), {}, {}, region);
    }
    std::fprintf(stderr, "usage: record_bench scene | beep-flash <output> | "
                         "record [--sound <sound> --device <device> | --region <x> <y> <width> "
                         "<height>] <path> <seconds>\n");
    return 2;
}
