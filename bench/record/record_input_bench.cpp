// record_input_bench plain|shown <path> <seconds>
// Records the whole screen of $DISPLAY through the screen recorder channel while XTest clicks
// beside the moving scene and presses Ctrl+S once a second each; "shown" draws them into the
// recording, "plain" does not (the same presses, for the same load on the server).
#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <memory>

#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"

namespace {

bool succeeded(const tandrel::MethodResult& result, const char* what) {
    if (result.isError()) {
        std::fprintf(stderr, "%s failed: %s %s\n", what, qPrintable(result.error().code),
                     qPrintable(result.error().message));
    }
    return result.isSuccess();
}

void press(Display* display, KeySym keysym, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, 0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4 || (arguments[1] != "plain" && arguments[1] != "shown")) {
        std::fprintf(stderr, "usage: record_input_bench plain|shown <path> <seconds>\n");
        return 2;
    }
    const bool shown = arguments[1] == "shown";
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr),
                                                                     &XCloseDisplay);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    namespace key = tandrel::recorder_key;
    tandrel::ScreenRecorderChannel channel;
    const QVariantMap start{{key::kPath, arguments[2]},
                            {key::kShowClicks, shown},
                            {key::kShowKeys, shown}};
    if (!succeeded(QCoro::waitFor(channel.invokeMethod(
                       tandrel::recorder_method::kStartRecordEntireScreen, start)),
                   "start")) {
        return 1;
    }
    // Beside the moving scene (160,90 960 x 540), on the bare root window.
    QTimer click;
    QObject::connect(&click, &QTimer::timeout, [&] {
        XTestFakeMotionEvent(display.get(), -1, 1600, 300, 0);
        XTestFakeButtonEvent(display.get(), 1, True, 0);
        XTestFakeButtonEvent(display.get(), 1, False, 0);
        XFlush(display.get());
        QTimer::singleShot(500, [&] {
            press(display.get(), XK_Control_L, true);
            press(display.get(), XK_s, true);
            press(display.get(), XK_s, false);
            press(display.get(), XK_Control_L, false);
            XFlush(display.get());
        });
    });
    click.start(1000);
    QTest::qWait(qMax(1, arguments[3].toInt()) * 1000);
    click.stop();
    return succeeded(QCoro::waitFor(channel.invokeMethod(
                         tandrel::recorder_method::kStopRecordEntireScreen)),
                     "stop")
               ? 0
               : 1;
}
