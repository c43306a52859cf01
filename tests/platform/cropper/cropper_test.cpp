// The image cropper: the frame stays inside the image and keeps its ratio whatever is dragged,
// and the page answers Enter, Esc, the arrow keys and its ratio buttons.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "platform/cropper/crop_canvas.h"
#include "platform/cropper/crop_frame.h"
#include "platform/cropper/image_cropper.h"

using namespace tandrel;
using Handle = CropFrame::Handle;

// Lets a Handle travel through QVariant, which the data columns and QFETCH need.
Q_DECLARE_METATYPE(CropFrame::Handle)

class CropperTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row starts from the largest centred frame of its ratio: the whole image for 0 (free),
    // 500 × 500 at x = 250 for 1, and 400 × 500 at x = 300 for 0.8.
    void dragsStayInsideAndKeepTheRatio_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<Handle>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("expected");
        // A 1000 × 500 image.
        QTest::newRow("free corner inward") << 0.0 << Handle::TopLeft << QPointF(100, 50)
                                            << QRectF(100, 50, 900, 450);
        // The right side is held at 1000, and the bottom, dragged above the top, stops where the
        // frame is still 8 pixels high.
        QTest::newRow("free corner past the edge") << 0.0 << Handle::BottomRight
                                                   << QPointF(5000, -20) << QRectF(0, 0, 1000, 8);
        // The left side can't cross the right one: it stops at 992, leaving the minimum width of
        // 8.
        QTest::newRow("free edge over the opposite edge")
            << 0.0 << Handle::Left << QPointF(2000, 10) << QRectF(992, 0, 8, 500);
        // The pointer asks for 150 × 480 measured from the fixed corner (250, 0). The smaller side
        // decides, which gives 150 × 150.
        QTest::newRow("square corner") << 1.0 << Handle::BottomRight << QPointF(400, 480)
                                       << QRectF(250, 0, 150, 150);
        // The height shrinks from 500 to 400, so the width becomes 400 × 0.8 = 320. An edge drag
        // keeps the middle of the other axis, here x = 500, so the left side lands at 340.
        QTest::newRow("4:5 top edge") << 0.8 << Handle::Top << QPointF(0, 100)
                                      << QRectF(340, 100, 320, 400);
        // Pulling the left side to 0 asks for a width of 700, which would need a height of 875.
        // Only 500 is there, so the frame stays 400 × 500.
        QTest::newRow("4:5 left edge held by the room")
            << 0.8 << Handle::Left << QPointF(0, 0) << QRectF(300, 0, 400, 500);
    }
    void dragsStayInsideAndKeepTheRatio() {
        QFETCH(double, ratio);
        QFETCH(Handle, handle);
        QFETCH(QPointF, to);
        QFETCH(QRectF, expected);
        CropFrame frame(QSizeF(1000, 500));
        frame.setRatio(ratio);
        frame.dragHandle(handle, to);
        const QRectF rect = frame.rect();
        // Half a pixel of tolerance absorbs rounding in the ratio arithmetic; the failure text
        // prints the actual rectangle.
        QVERIFY2(qAbs(rect.left() - expected.left()) < 0.5 && qAbs(rect.top() - expected.top()) < 0.5 &&
                     qAbs(rect.width() - expected.width()) < 0.5 &&
                     qAbs(rect.height() - expected.height()) < 0.5,
                 qPrintable(QStringLiteral("got %1,%2 %3x%4").arg(rect.left()).arg(rect.top())
                                .arg(rect.width()).arg(rect.height())));
        QVERIFY(QRectF(0, 0, 1000, 500).contains(rect));
        if (ratio > 0) {
            QVERIFY(qAbs(rect.width() / rect.height() - ratio) < 0.01);
        }
    }

    void movingStopsAtTheEdges() {
        CropFrame frame(QSizeF(1000, 500));
        frame.setRatio(1);
        QCOMPARE(frame.rect(), QRectF(250, 0, 500, 500));
        // The frame is as high as the image, so the downward part of the move has no room, and the
        // leftward part stops at 0. Moves shift the frame and never shrink it.
        frame.moveBy({-900, 300});
        QCOMPARE(frame.rect(), QRectF(0, 0, 500, 500));
        frame.moveBy({2000, 0});
        QCOMPARE(frame.rect(), QRectF(500, 0, 500, 500));
        // Going back to a free ratio restores the whole image rather than keeping the square.
        frame.setRatio(0);
        QCOMPARE(frame.pixelRect(), QRect(0, 0, 1000, 500));
    }

    void keyboardAndButtonsDriveThePage() {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.setPixelColor(0, 0, Qt::red);
        ImageCropper page(image, {{QStringLiteral("4:5"), 0.8}});
        page.resize(900, 600);
        page.show();
        QApplication::setActiveWindow(&page);
        // Keyboard focus works only in an active window, so the keys wait for the activation.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // The spies have to exist before the first key press, as they record only signals emitted
        // after their creation.
        QSignalSpy cropped(&page, &ImageCropper::cropped);
        QSignalSpy cancelled(&page, &ImageCropper::cancelled);

        // Every ratio is a named button; the extra one comes last.
        QStringList labels;
        for (auto* button : page.findChildren<QPushButton*>()) {
            QVERIFY(!button->accessibleName().isEmpty());
            labels << button->accessibleName();
        }
        QVERIFY(labels.contains("Free") && labels.contains("Done") && labels.contains("Cancel"));
        QCOMPARE(page.ratios().back().label, QStringLiteral("4:5"));

        QPushButton* ratio45 = nullptr;
        for (auto* button : page.findChildren<QPushButton*>()) {
            if (button->text() == "4:5") {
                ratio45 = button;
            }
        }
        QVERIFY(ratio45);
        // Space clicks the focused button as a keyboard user would. In the 400 × 200 image the 4:5
        // frame takes the full height, so it is 160 wide and starts at (400 - 160) / 2 = 120.
        QTest::keyClick(ratio45, Qt::Key_Space);
        QCOMPARE(page.canvas()->frame().rect(), QRectF(120, 0, 160, 200));

        // Shift+Left narrows the frame, Left moves it: both keep 4:5.
        page.canvas()->setFocus();
        QTest::keyClick(page.canvas(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(page.canvas(), Qt::Key_Left);
        const QRectF moved = page.canvas()->frame().rect();
        QVERIFY(moved.width() < 160 && moved.left() < 120);
        QVERIFY(qAbs(moved.width() / moved.height() - 0.8) < 0.01);

        QTest::keyClick(page.canvas(), Qt::Key_Return);
        QCOMPARE(cropped.count(), 1);
        // The signal carries the cropped picture as its first argument. Its size is compared with
        // the whole-pixel rectangle, because the frame itself may have fractional sides after
        // resizing.
        const QImage result = cropped.first().first().value<QImage>();
        QCOMPARE(result.size(), page.canvas()->frame().pixelRect().size());
        QTest::keyClick(page.canvas(), Qt::Key_Escape);  // already finished: nothing more
        QCOMPARE(cancelled.count(), 0);

        // The first page has already answered, so cancelling needs a new one. An empty list of
        // extra ratios is accepted.
        ImageCropper second(image, {});
        second.show();
        QApplication::setActiveWindow(&second);
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QSignalSpy leftWith(&second, &ImageCropper::cancelled);
        QTest::keyClick(second.canvas(), Qt::Key_Escape);
        QCOMPARE(leftWith.count(), 1);
    }
};

QTEST_MAIN(CropperTest)
#include "cropper_test.moc"
