// The frozen region overlay, driven with Qt events over a made-up frozen screen: what the
// member does on it, and the exact pixels it hands back.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "platform/capture/region_overlay.h"
#include "platform/capture/region_screen_window.h"

using tandrel::FrozenScreen;
using tandrel::RegionOverlay;
using tandrel::RegionScreenWindow;

// Each value picks one sequence of input events in gestures(), and gestures_data() pairs it with
// the rectangle that should come back. A new value needs both a case and a row.
enum class Gesture {
    DragEnter,
    DragDoubleClickInside,
    DragRightClick,
    DragEscape,
    WindowClickEnter,
    DragArrowsEnter,
    DragShiftArrowsEnter,
    HandleDragEnter,
    EnterWithoutSelection,
    ScreenUnplugged,
};
// Lets the enum travel through the QVariant-based test table that addColumn and QFETCH use.
Q_DECLARE_METATYPE(Gesture)

namespace {

const QRect kWindow(300, 200, 160, 120);

// A picture no two pixels of which are alike, so a cut shifted by one pixel shows.
QImage frozenPicture(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Red and green repeat every 256 pixels, and blue tells the tiles apart: (300, 10)
            // becomes (44, 10, 16). This stays unique up to 4096 pixels each way.
            line[x] = qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256));
        }
    }
    return image;
}

}  // namespace

class RegionOverlayTest : public QObject {
    Q_OBJECT

  private slots:
    void gestures_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QRect>("expected");  // null: cancelled, nothing handed back
        // The drag from (40, 30) to (240, 130) gives 200 by 100, so the end point itself lies just
        // outside the selection.
        QTest::newRow("drag, Enter") << Gesture::DragEnter << QRect(40, 30, 200, 100);
        QTest::newRow("drag, double click inside") << Gesture::DragDoubleClickInside << QRect(40, 30, 200, 100);
        QTest::newRow("drag, right click cancels") << Gesture::DragRightClick << QRect();
        QTest::newRow("drag, Esc cancels") << Gesture::DragEscape << QRect();
        QTest::newRow("click on a window takes its rectangle") << Gesture::WindowClickEnter << kWindow;
        QTest::newRow("arrows move the selection") << Gesture::DragArrowsEnter << QRect(42, 29, 200, 100);
        // Shift+Right twice adds 2 to the width and Shift+Up takes 1 off the height, while the top
        // left corner stays.
        QTest::newRow("shift+arrows resize it") << Gesture::DragShiftArrowsEnter << QRect(40, 30, 202, 99);
        QTest::newRow("a handle moves its corner") << Gesture::HandleDragEnter << QRect(40, 30, 260, 150);
        QTest::newRow("Enter with nothing selected waits; Esc ends")
            << Gesture::EnterWithoutSelection << QRect();
        QTest::newRow("the monitor goes away") << Gesture::ScreenUnplugged << QRect();
    }

    void gestures() {
        QFETCH(Gesture, gesture);
        QFETCH(QRect, expected);
        QScreen* screen = QGuiApplication::primaryScreen();
        FrozenScreen frozen;
        frozen.geometry = screen->geometry();
        // The picture has one pixel for each unit of the screen's geometry, so an expected
        // rectangle can cut it directly.
        frozen.image = frozenPicture(frozen.geometry.size());
        frozen.windows = {kWindow};
        const QImage picture = frozen.image;

        RegionOverlay overlay({frozen});
        // Listens from before open(), so an end sent too early would show up in the counts below.
        QSignalSpy finished(&overlay, &RegionOverlay::finished);
        overlay.open();
        QCOMPARE(overlay.windows().size(), 1);
        RegionScreenWindow* window = overlay.windows().first();
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), frozen.geometry);

        // Presses, moves by way of the midpoint and releases, so the window sees movement while
        // the button is down. All points are in the window's own coordinates.
        const auto dragFrom = [window](QPoint from, QPoint to) {
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            QTest::mouseMove(window, (from + to) / 2);
            QTest::mouseMove(window, to);
            QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        };
        const QPoint from(40, 30);
        const QPoint to(240, 130);
        switch (gesture) {
            case Gesture::DragEnter:
                dragFrom(from, to);
                QTest::keyClick(window, Qt::Key_Return);
                break;
            case Gesture::DragDoubleClickInside:
                dragFrom(from, to);
                // Releasing the button only settles the selection; nothing is handed back until it
                // is confirmed.
                QCOMPARE(finished.size(), 0);
                QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(100, 80));
                break;
            case Gesture::DragRightClick:
                dragFrom(from, to);
                QTest::mouseClick(window, Qt::RightButton, {}, QPoint(100, 80));
                break;
            case Gesture::DragEscape:
                dragFrom(from, to);
                QTest::keyClick(window, Qt::Key_Escape);
                break;
            case Gesture::WindowClickEnter:
                QTest::mouseMove(window, kWindow.center());
                QTest::mouseClick(window, Qt::LeftButton, {}, kWindow.center());
                // A click without a drag takes the whole rectangle under the pointer, and still
                // waits for a key.
                QCOMPARE(window->selection(), kWindow);
                // Key_Enter is the keypad's key, while the other cases press Key_Return; both must
                // confirm.
                QTest::keyClick(window, Qt::Key_Enter);
                break;
            case Gesture::DragArrowsEnter:
                dragFrom(from, to);
                QTest::keyClick(window, Qt::Key_Right);
                QTest::keyClick(window, Qt::Key_Right);
                QTest::keyClick(window, Qt::Key_Up);
                QTest::keyClick(window, Qt::Key_Return);
                break;
            case Gesture::DragShiftArrowsEnter:
                dragFrom(from, to);
                QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(window, Qt::Key_Up, Qt::ShiftModifier);
                QTest::keyClick(window, Qt::Key_Return);
                break;
            case Gesture::HandleDragEnter:
                dragFrom(from, to);
                // Starts on the corner where the first drag ended, so it must resize the
                // selection. Taken as a new drag it would give only 60 by 50.
                dragFrom(to, QPoint(300, 180));
                QTest::keyClick(window, Qt::Key_Return);
                break;
            case Gesture::EnterWithoutSelection:
                QTest::keyClick(window, Qt::Key_Return);
                // Enter must neither finish nor cancel here; the Esc below then brings the case to
                // the same single end as the others.
                QCOMPARE(finished.size(), 0);
                QVERIFY(window->isVisible());
                QTest::keyClick(window, Qt::Key_Escape);
                break;
            case Gesture::ScreenUnplugged:
                dragFrom(from, to);
                // Only the signal is sent, and the QScreen stays alive, so the overlay must react
                // to the notice itself.
                emit qApp->screenRemoved(screen);
                break;
        }

        // Whatever the gesture, the end must be announced exactly once.
        QCOMPARE(finished.size(), 1);
        const QImage shot = finished.first().first().value<QImage>();
        // The window is still used after the end, so the overlay must hide it and not delete it
        // right away.
        QVERIFY(!window->isVisible());
        if (expected.isNull()) {
            QVERIFY(shot.isNull());
            return;
        }
        QCOMPARE(shot.size(), expected.size());
        // Image comparison takes the format into account, so the shot is brought to the picture's
        // format first.
        QVERIFY(shot.convertToFormat(QImage::Format_RGB32) == picture.copy(expected));
    }

    // What is painted is the frozen picture, dimmed outside the selection only.
    // Whoever waits for the overlay starts listening once open() returned; every end must
    // still reach it, or the screen capture stays busy for good.
    void everyEndIsHeard_data() {
        QTest::addColumn<bool>("withMonitor");
        QTest::newRow("no monitor it can show") << false;
        QTest::newRow("window closed by the window manager") << true;
    }
    void everyEndIsHeard() {
        QFETCH(bool, withMonitor);
        QList<FrozenScreen> screens;
        // Without a monitor the list stays empty and the overlay has no window to show.
        if (withMonitor) {
            FrozenScreen frozen;
            frozen.geometry = QGuiApplication::primaryScreen()->geometry();
            frozen.image = frozenPicture(frozen.geometry.size());
            screens << frozen;
        }
        RegionOverlay overlay(screens);
        overlay.open();
        // Unlike in gestures(), the spy is attached after open(). An end sent from within open()
        // would be missed, so it has to come later, through the event loop.
        QSignalSpy finished(&overlay, &RegionOverlay::finished);
        if (withMonitor) {
            QVERIFY(overlay.windows().first()->isVisible());
            overlay.windows().first()->close();
        }
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().value<QImage>().isNull());
        // Gives a second announcement time to arrive, as the count must still be 1 afterwards.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }

    void paintsTheFrozenPictureUndimmedInsideTheSelection() {
        QScreen* screen = QGuiApplication::primaryScreen();
        FrozenScreen frozen{screen->geometry(), frozenPicture(screen->geometry().size()), {}};
        RegionOverlay overlay({frozen});
        overlay.open();
        RegionScreenWindow* window = overlay.windows().first();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseMove(window, QPoint(500, 350));
        // The release lies beyond the last move, at (600, 400), and the selection must follow it
        // there: a size of 200 by 100, not one that stops at (500, 350).
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(600, 400));
        QCOMPARE(window->selection(), QRect(400, 300, 200, 100));
        // Renders the widget itself, so other windows on the screen can't get into the picture.
        const QImage seen = window->grab().toImage();
        const QPoint inside(450, 370);
        const QPoint outside(150, 500);
        QCOMPARE(seen.pixel(inside), frozen.image.pixel(inside));
        // The frozen pixel there is (150, 244, 1), a grey of 173, which leaves plenty of room to
        // be darker.
        QVERIFY(qGray(seen.pixel(outside)) < qGray(frozen.image.pixel(outside)));
        // Nothing was confirmed, so the overlay is still open and is ended here before it goes out
        // of scope.
        overlay.cancel();
    }
};

QTEST_MAIN(RegionOverlayTest)
#include "tst_region_overlay.moc"
