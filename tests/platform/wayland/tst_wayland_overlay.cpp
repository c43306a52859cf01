#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "known_picture.h"
#include "platform/capture/portal_capture_layer.h"
#include "platform/capture/screen_capture.h"
#include "platform/window/window_manager.h"

using tandrel::CaptureMode;
using tandrel::PortalCaptureLayer;
using tandrel::ScreenCapture;
using tandrel::WindowManager;
using tandrel::test::KnownPictureWindow;

namespace {

const QRect kBar(600, 0, 720, 60);

// The recording overlay's shape: a see-through full-screen window with a black bar.
class BarWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.fillRect(kBar, Qt::black);
    }
};

}  // namespace

// What a Wayland compositor (here sway) does with the recording overlay: a translucent
// full-screen window above another full-screen one, and its input region while the mouse goes
// through.
class WaylandOverlayTest : public QObject {
    Q_OBJECT

  private slots:
    void seeThroughOverlayShowsAboveOthers();
};

void WaylandOverlayTest::seeThroughOverlayShowsAboveOthers() {
    // An ordinary window beneath: sway draws nothing but a full-screen window, so a
    // full-screen overlay would show black around its bar.
    KnownPictureWindow below;
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    QTRY_COMPARE(below.size(), QSize(1920, 1080));

    BarWindow overlay;
    WindowManager& manager = WindowManager::instance();
    manager.attach(&overlay);
    // Sized to the screen instead: a window of fixed size floats above the tiled ones.
    // The recording tab asks for full screen; on Wayland the window keeps its fixed size.
    manager.setFullScreen(true);
    manager.setFixedSize(QSize(1920, 1080));
    overlay.show();
    manager.setFullTransparency(true);
    QVERIFY(manager.hasCompositor());
    // sway keeps this floating window above the tiled ones: recordings show their overlay.
    QVERIFY(WindowManager::canStayAboveOthers());
    QVERIFY(!manager.isShapedToVisibleRegion());
    QVERIFY(manager.wantsVisibleRegion());
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    QTRY_COMPARE(overlay.size(), QSize(1920, 1080));
    QVERIFY(!overlay.isFullScreen());
    QTest::qWait(300);

    QTemporaryDir dir;
    ScreenCapture capture(std::make_shared<PortalCaptureLayer>());
    auto task = capture.capture(dir.filePath("seen.png"), CaptureMode::Screen);
    QVERIFY(QTest::qWaitFor([&] { return task.isReady(); }, 20000));
    QVERIFY2(QCoro::waitFor(task), qPrintable(capture.errorString()));
    const QImage seen(dir.filePath("seen.png"));
    const QImage expected = below.picture();
    // The bar is drawn over the other window, which shows everywhere else.
    QCOMPARE(seen.pixel(kBar.center()) & 0xffffff, 0u);
    for (const QPoint at : {QPoint(10, 10), QPoint(960, 540), QPoint(1900, 1070), QPoint(700, 70)}) {
        QCOMPARE(seen.pixel(at) & 0xffffff, expected.pixel(at) & 0xffffff);
    }

    // Ignoring the mouse keeps input on the drawn parts only; catching it again takes it all.
    manager.setVisibleRegion(QRegion(kBar));
    manager.setIgnoreMouseEvents(true);
    QCOMPARE(overlay.windowHandle()->mask(), QRegion(kBar));
    manager.setIgnoreMouseEvents(false);
    QVERIFY(overlay.windowHandle()->mask().isEmpty());
    manager.setFullTransparency(false);
    manager.attach(nullptr);
}

QTEST_MAIN(WaylandOverlayTest)
#include "tst_wayland_overlay.moc"
