// Drives bench/instant/run: starts the program signed in against the stand-in, shows a known
// scene, and watches the program's overlay as a separate X client would: the overlay window
// mapped, then its pixels showing the frozen scene (dimmed, as the overlay first paints it).
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "app/instant/instance_bus.h"
#include "app_session.h"
#include "platform/process_status.h"
#include "standin_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace tandrel;

namespace {

const QColor kScene(200, 120, 40);
const QRect kSceneRect(0, 0, 1920, 1000);  // the pointer rests below it, on the bare root
// Inside the scene, so the pixel read there is the scene's colour until an overlay covers it.
const QPoint kProbe(300, 300);
const QPoint kPointerRest(5, 1070);
constexpr int kTimeoutMs = 5000;

// Pure colour; the overlay dims everything while nothing is selected or hovered.
class Scene : public QWidget {
  public:
    Scene() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) { setGeometry(kSceneRect); }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kScene); }
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The outside observer: its own connection to the X server.
class Observer {
  public:
    Observer() : display_(XOpenDisplay(nullptr)) {
        root_ = DefaultRootWindow(display_);
        // Reports mapping, unmapping and destruction of the root's direct children, which is what
        // the wait functions below read.
        XSelectInput(display_, root_, SubstructureNotifyMask);
        // Without a source window the move is unconditional. The pointer goes to (5, 1070), below
        // the scene that ends at 1000, so that the scene is not hovered and the overlay stays
        // dimmed at the probe.
        XWarpPointer(display_, 0, root_, 0, 0, 0, 0, kPointerRest.x(), kPointerRest.y());
        XFlush(display_);
    }
    ~Observer() { XCloseDisplay(display_); }

    // Sends a press and a release through XTest, which the X server treats like real keyboard
    // input, so it also triggers global key grabs. The flush is needed because Xlib otherwise
    // keeps requests in its buffer.
    void key(KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XFlush(display_);
    }

    void forgetEvents() {
        // The round trip brings in what the server has sent so far; draining it keeps the map
        // event of an earlier overlay from being taken for the next one.
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    // Waits for a full-screen window to be mapped; its id, or 0 on a time-out.
    Window waitForFullScreenMap(QElapsedTimer& clock) {
        // The clock comes from the caller and is shared with waitForPixel, so kTimeoutMs limits
        // both waits together. Qt events are processed in between so that the scene window can
        // still repaint.
        while (clock.elapsed() < kTimeoutMs) {
            QCoreApplication::processEvents();
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != MapNotify) {
                    continue;
                }
                XWindowAttributes attributes;
                // Smaller windows are passed over and the wait goes on; the sizes assume a screen
                // of at least 1920 × 1080.
                if (XGetWindowAttributes(display_, event.xmap.window, &attributes) &&
                    attributes.width >= 1920 && attributes.height >= 1080) {
                    return event.xmap.window;
                }
            }
        }
        return 0;
    }

    // Waits until the screen at the probe shows what `painted` accepts.
    template <typename Accept>
    bool waitForPixel(QElapsedTimer& clock, Accept painted) {
        while (clock.elapsed() < kTimeoutMs) {
            // Read from the root window, so it shows what is on the screen at that point,
            // whichever window drew it. The value is taken as 0xRRGGBB, which a 24-bit TrueColor
            // screen delivers.
            XImage* image = XGetImage(display_, root_, kProbe.x(), kProbe.y(), 1, 1, AllPlanes, ZPixmap);
            if (image) {
                const unsigned long pixel = XGetPixel(image, 0, 0);
                XDestroyImage(image);
                if (painted(QColor::fromRgb(QRgb(pixel)))) {
                    return true;
                }
            }
        }
        return false;
    }

    // Has its own clock, since the caller's may be nearly used up. A destroyed window counts as
    // closed, and a time-out returns without a word.
    void waitForUnmap(Window window) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kTimeoutMs) {
            QCoreApplication::processEvents();
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if ((event.type == UnmapNotify && event.xunmap.window == window) ||
                    (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
                    return;
                }
            }
        }
    }

  private:
    Display* display_;
    Window root_;
};

bool near(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Starting an overlay some way, then timing it to its first frozen frame; Esc closes it.
template <typename Start, typename Accept>
std::optional<double> timeOverlay(Observer& observer, Start start, Accept painted) {
    // Old events go first, and the clock starts before the overlay is asked for, so the result
    // includes the way from key press or process start to the first matching pixel.
    observer.forgetEvents();
    QElapsedTimer clock;
    clock.start();
    start();
    const Window window = observer.waitForFullScreenMap(clock);
    if (!window || !observer.waitForPixel(clock, painted)) {
        // An overlay that was mapped but did not show the expected colours would otherwise stay
        // over the scene in the next run.
        observer.key(XK_Escape);
        return std::nullopt;
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    observer.key(XK_Escape);
    observer.waitForUnmap(window);
    QTest::qWait(300);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // An unset RUNS reads as 0 and becomes 3. The command and flameshot loops use runs / 2, so 3
    // gives one sample each.
    const int runs = qMax(3, qEnvironmentVariableIntValue("RUNS"));
    test::StandinProcess standin;
    if (!standin.isReady()) {
        fprintf(stderr, "the stand-in did not start: %s\n", qPrintable(standin.errorString()));
        return 1;
    }
    test::AppSession session(standin.origin());
    StorageBox& box = StorageBox::open();
    // The signed-in state has to be stored before the program starts, which is a separate process;
    // hence the flush.
    box.write("initialPage", "INITIALPAGE.AUTHORIZED");
    box.write("user", Json{{"id", "usr-0001"}, {"email", test::StandinProcess::kDemoEmail}});
    box.write("workspace", Json{{"id", "org-0001"}, {"name", "Tandrel"}});
    box.flush();
    if (!test::AppSession::storeToken(standin.signIn())) {
        fprintf(stderr, "the token could not be stored\n");
        return 1;
    }

    QProcess program;
    program.start(QStringLiteral(TANDREL_BIN), {});
    // The program counts as started once its service name is on the session bus, within 30
    // seconds.
    if (!QTest::qWaitFor(
            [] {
                return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                    QString::fromLatin1(InstanceBus::kService));
            },
            30000)) {
        fprintf(stderr, "the program did not start\n");
        return 1;
    }
    QTest::qWait(2000);  // its window in place, its first fetches done
    Scene scene;
    scene.show();
    if (!QTest::qWaitForWindowExposed(&scene)) {
        fprintf(stderr, "the scene window was not shown\n");
        return 1;
    }
    QTest::qWait(500);

    Observer observer;
    // Works out to (129, 77, 25) in whole numbers. With a tolerance of 4 the undimmed scene (200,
    // 120, 40) is not accepted, so a mapped but unpainted overlay keeps the clock running.
    const QColor dimmed(kScene.red() * 165 / 255, kScene.green() * 165 / 255,
                        kScene.blue() * 165 / 255);
    const auto ours = [&](const QColor& seen) { return near(seen, dimmed, 4); };
    const auto pressPrint = [&] { observer.key(XK_Print); };

    // Memory: one overlay to warm what is made once, then the cost of one more.
    timeOverlay(observer, pressPrint, ours);
    QTest::qWait(1500);
    const qint64 before = processStatusKib("VmRSS:", program.processId());
    timeOverlay(observer, pressPrint, ours);
    QTest::qWait(1500);
    const qint64 after = processStatusKib("VmRSS:", program.processId());

    std::vector<double> hotkey;
    for (int i = 0; i < runs; ++i) {
        // A run that timed out adds no sample; the printed count shows how many were painted.
        if (const auto ms = timeOverlay(observer, pressPrint, ours)) {
            hotkey.push_back(*ms);
        }
    }
    QTest::qWait(1500);
    const qint64 afterMany = processStatusKib("VmRSS:", program.processId());
    std::vector<double> command;
    for (int i = 0; i < runs / 2; ++i) {
        if (const auto ms = timeOverlay(
                observer,
                [] { QProcess::startDetached(QStringLiteral(TANDREL_BIN), {"capture", "region"}); },
                ours)) {
            command.push_back(*ms);
        }
    }

    std::vector<double> reference;
    const QString flameshot = QStandardPaths::findExecutable(QStringLiteral("flameshot"));
    QProcess daemon;
    if (!flameshot.isEmpty()) {
        daemon.start(flameshot, {});
        QTest::qWait(3000);
        // Flameshot's exact dimming is not assumed: a colour more than 4 away from the scene in
        // some channel counts as its first frame.
        const auto changed = [&](const QColor& seen) { return !near(seen, kScene, 4); };
        for (int i = 0; i < runs / 2; ++i) {
            if (const auto ms = timeOverlay(
                    observer, [&] { QProcess::startDetached(flameshot, {"gui"}); }, changed)) {
                reference.push_back(*ms);
            }
        }
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    program.terminate();
    program.waitForFinished(10000);

    fprintf(stderr, "hotkey to overlay: %zu of %d painted, median %.1f ms\n", hotkey.size(), runs,
            median(hotkey));
    fprintf(stderr, "tandrel capture region: %zu painted, median %.1f ms\n", command.size(),
            median(command));
    fprintf(stderr, "flameshot gui: %s\n",
            flameshot.isEmpty() ? "not installed"
                                : qPrintable(QStringLiteral("%1 painted, median %2 ms")
                                                 .arg(reference.size())
                                                 .arg(median(reference), 0, 'f', 1)));
    fprintf(stderr, "resident memory: %lld KiB before, %lld KiB after one overlay, %lld KiB after %d more\n",
            before, after, afterMany, runs);
    printf("RESULT hotkey_to_overlay_ms %.1f\n", median(hotkey));
    if (!reference.empty() && !command.empty()) {
        printf("RESULT command_to_overlay_ratio %.3f\n", median(command) / median(reference));
    }
    // The second overlay's cost alone: the first reading comes after one overlay has already been
    // shown, and the reading after the many runs goes to stderr only.
    printf("RESULT overlay_rss_growth_mib %.2f\n", (after - before) / 1024.0);
    return hotkey.empty() ? 1 : 0;
}
