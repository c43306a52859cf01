/*
 * Takes real screenshots of a window with a known four-colour pattern and checks the files that
 * ScreenCapture writes. The pattern window is shown once for the whole run, while each test gets a
 * new temporary folder. Interactive tests start a capture, wait for its overlay to appear, send it
 * input and only then collect the task's answer, since the capture cannot finish before the
 * overlay has been answered. Positions are logical pixels and are multiplied by the window's
 * device pixel ratio wherever they are compared with image pixels.
 */
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "pattern_window.h"
#include "platform/capture/capture_overlay.h"
#include "platform/capture/screen_capture.h"

using tandrel::CaptureMode;
using tandrel::CaptureOverlay;
using tandrel::ScreenCapture;
using tandrel::test::PatternWindow;

// How the member's input reaches the overlay: Qt events sent to it (after a bare click, for
// ClickFirst) or real input through the X server.
enum class Input { Events, ClickFirst, XServer };

// Both enums are data columns below, and QFETCH needs their types registered.
Q_DECLARE_METATYPE(CaptureMode)
Q_DECLARE_METATYPE(Input)

namespace {

// Where the pattern window sits, in logical pixels.
const QRect kPattern(200, 150, 300, 200);

// Allows a difference of 2 in each colour channel, and logs the pixel on a mismatch, because the
// QVERIFY around it would only report false.
bool sameColor(const QImage& image, const QPoint& at, const QColor& expected) {
    const QColor actual = image.pixelColor(at);
    const bool same = qAbs(actual.red() - expected.red()) <= 2 &&
                      qAbs(actual.green() - expected.green()) <= 2 &&
                      qAbs(actual.blue() - expected.blue()) <= 2;
    if (!same) {
        qWarning() << "pixel" << at << "is" << actual.name() << "not" << expected.name();
    }
    return same;
}

// The four quarters of the pattern, seen through a picture of the given part of it.
bool showsPattern(const QImage& image, const QRect& part, qreal scale) {
    // The pattern's centre in the picture's own pixels. For a part that starts 50 right of and 50
    // below the pattern's corner, at scale 1, this is (349, 249) - (250, 200) = (99, 49).
    const QPoint centre = (kPattern.center() - part.topLeft()) * scale;
    const int inset = 4;
    // Sampling 4 pixels in from the corners keeps the check off the picture's outermost pixels.
    const QRect inner = image.rect().adjusted(inset, inset, -inset, -inset);
    return sameColor(image, inner.topLeft(), PatternWindow::kTopLeft) &&
           sameColor(image, inner.topRight(), PatternWindow::kTopRight) &&
           sameColor(image, inner.bottomLeft(), PatternWindow::kBottomLeft) &&
           sameColor(image, inner.bottomRight(), PatternWindow::kBottomRight) &&
           centre.x() > inset && centre.y() > inset;
}

// The answer of a capture that waits for the member, or nothing when it has not finished in
// time (so a broken overlay fails the test instead of hanging it).
std::optional<bool> outcomeOf(QCoro::Task<bool>& task) {
    // The wait keeps the event loop turning, which the overlay needs to handle the input sent to
    // it.
    if (!QTest::qWaitFor([&] { return task.isReady(); }, 10000)) {
        return std::nullopt;
    }
    // The task is ready by now, so this fetches its value without waiting.
    return QCoro::waitFor(task);
}

// Runs xdotool while the event loop goes on; false when it failed.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start("xdotool", arguments);
    // The overlay lives in this same process, so a blocking wait for xdotool would keep it from
    // handling the events xdotool causes.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Typed as optionals so that QCOMPARE can hold them against outcomeOf(). A timeout gives an empty
// optional, which equals neither, so it fails the tests that expect a cancel as well as those that
// expect a picture.
const std::optional<bool> kCaptured = true;
const std::optional<bool> kNotCaptured = false;

}  // namespace

class ScreenCaptureTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void accessAnswerMatchesWhatTheScreenGives();
    void capturesTheWholeScreen();
    void capturesADraggedRegion_data();
    void capturesADraggedRegion();
    void outlinesAndTakesTheClickedWindow();
    void escapeWritesNothing_data();
    void escapeWritesNothing();
    void takesOneCaptureAtATime();
    void reportsAnUnwritablePath();
    void closingTheFacilityCancels();

  private:
    CaptureOverlay* waitForOverlay();
    QSize physicalScreen() const;

    std::unique_ptr<PatternWindow> pattern_;
    std::unique_ptr<QTemporaryDir> dir_;
    qreal scale_ = 1;
};

// Runs once before all tests; scale_ is read only after the window is exposed, when it is on its
// screen.
void ScreenCaptureTest::initTestCase() {
    pattern_ = std::make_unique<PatternWindow>(kPattern);
    pattern_->show();
    QVERIFY(QTest::qWaitForWindowExposed(pattern_.get()));
    scale_ = pattern_->devicePixelRatio();
    QTest::qWait(200);  // let the server show the first paint
}

void ScreenCaptureTest::init() {
    // Assigning a new folder deletes the previous test's folder with its files, so the directory
    // listings below see only what the current test wrote.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    pattern_->raise();
}

void ScreenCaptureTest::cleanup() {
    // An overlay left open by a failed case must not take the next case's input.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* overlay = qobject_cast<CaptureOverlay*>(widget);
            overlay && overlay->isVisible()) {
            overlay->cancel();
        }
    }
    // Lets the cancelled capture finish its pending work before the next test starts.
    QCoreApplication::processEvents();
}

void ScreenCaptureTest::cleanupTestCase() {
    pattern_.reset();
}

// Covers the whole virtual desktop, not just the primary screen, scaled by the primary screen's
// ratio.
QSize ScreenCaptureTest::physicalScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen->virtualSize() * screen->devicePixelRatio();
}

CaptureOverlay* ScreenCaptureTest::waitForOverlay() {
    // The open overlay, once it is shown; null when none appears.
    CaptureOverlay* overlay = nullptr;
    // The condition is tried again until it holds or 5 seconds pass. Each try searches the
    // top-level widgets afresh and then waits at most 100 ms for the overlay to be exposed, so
    // input is not sent to a window that is not yet on screen.
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<CaptureOverlay*>(widget);
                    found && found->isVisible()) {
                    overlay = found;
                }
            }
            return overlay && QTest::qWaitForWindowExposed(overlay, 100);
        },
        5000);
    return shown ? overlay : nullptr;
}

// X11 has no access prompt: asking shows nothing, and "allowed" must mean that the screen's
// pixels can really be read.
void ScreenCaptureTest::accessAnswerMatchesWhatTheScreenGives() {
    ScreenCapture capture;
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    capture.requestAccess();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    const QPoint inside = kPattern.topLeft() + QPoint(10, 10);
    // Reads one pixel 10 pixels inside the pattern's top-left quarter. A null pixmap means that
    // the screen could not be read, and a wrong colour means that something other than the pattern
    // was read.
    const QPixmap probe =
        QGuiApplication::primaryScreen()->grabWindow(0, inside.x(), inside.y(), 1, 1);
    QCOMPARE(capture.isAccessAllowed(), !probe.isNull());
    QVERIFY(sameColor(probe.toImage(), QPoint(0, 0), PatternWindow::kTopLeft));
}

void ScreenCaptureTest::capturesTheWholeScreen() {
    ScreenCapture capture;
    // Neither folder exists yet, so the capture has to create both.
    const QString path = dir_->filePath("new/folder/screen.png");
    QVERIFY(QCoro::waitFor(capture.capture(path, CaptureMode::Screen)));
    QVERIFY(capture.errorString().isEmpty());
    const QImage shot(path);
    QCOMPARE(shot.size(), physicalScreen());
    // Cuts the pattern window out of the full picture, with position and size turned into image
    // pixels first.
    const QImage window = shot.copy(QRect(kPattern.topLeft() * scale_, kPattern.size() * scale_));
    QVERIFY(showsPattern(window, kPattern, scale_));
    // Hidden files are listed too, so a temporary file left beside the picture would fail the
    // test.
    QCOMPARE(QDir(dir_->filePath("new/folder")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"screen.png"});
}

void ScreenCaptureTest::capturesADraggedRegion_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<Input>("input");

    // Around the pattern's centre, so the picture holds a part of each quarter.
    const QPoint topLeft = kPattern.topLeft() + QPoint(50, 50);
    // The area runs from (250, 200) to (450, 300), 200 by 100, and holds the centre at (349, 249).
    const QPoint bottomRight = kPattern.topLeft() + QPoint(250, 150);
    QTest::newRow("dragged down and right") << topLeft << bottomRight << Input::Events;
    QTest::newRow("dragged up and left") << bottomRight << topLeft << Input::Events;
    QTest::newRow("a bare click on the desktop first is ignored") << topLeft << bottomRight << Input::ClickFirst;
    QTest::newRow("dragged with the X pointer") << topLeft << bottomRight << Input::XServer;
}

void ScreenCaptureTest::capturesADraggedRegion() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(Input, input);

    ScreenCapture capture;
    const QString path = dir_->filePath("region.png");
    // A QCoro task starts running when it is called, so the overlay can appear before anything
    // awaits the task.
    auto task = capture.capture(path, CaptureMode::Region);
    CaptureOverlay* overlay = waitForOverlay();
    QVERIFY(overlay);
    // The mouse positions below are desktop coordinates passed on as overlay coordinates; the two
    // agree when the overlay covers the virtual desktop from (0, 0).
    QCOMPARE(overlay->geometry(), QGuiApplication::primaryScreen()->virtualGeometry());
    if (input == Input::ClickFirst) {
        // On the bare desktop: no window there to take.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, kPattern.bottomRight() + QPoint(150, 100));
        QVERIFY(overlay->isVisible());
    }
    if (input == Input::XServer) {
        // Real pointer events through the server, in its (physical) pixels.
        const auto x = [this](int logical) {
            // The server counts physical pixels: at a scale of 1.5, logical 250 becomes 375.
            return QString::number(qRound(logical * scale_));
        };
        // One xdotool call holds the whole drag, with a stop halfway, so the button is pressed and
        // released by the same run.
        QVERIFY(xdotool({"mousemove", x(from.x()), x(from.y()), "mousedown", "1", "mousemove",
                         x((from.x() + to.x()) / 2), x((from.y() + to.y()) / 2), "mousemove",
                         x(to.x()), x(to.y()), "mouseup", "1"}));
        // Releasing only frames the area; Enter takes it.
        QTest::qWait(100);
        QVERIFY(overlay->isVisible());
        QVERIFY(xdotool({"key", "Return"}));
    } else {
        QTest::mousePress(overlay, Qt::LeftButton, {}, from);
        QTest::mouseMove(overlay, (from + to) / 2);
        QTest::mouseMove(overlay, to);
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, to);
        QVERIFY(overlay->isVisible());
        QTest::keyClick(overlay, Qt::Key_Return);
    }
    QCOMPARE(outcomeOf(task), kCaptured);

    // Both drag directions must give the same area, so the smaller coordinates form the corner.
    // The size is the plain difference, 200 by 100; QRect built from two corner points would count
    // both end pixels and give 201 by 101.
    const QRect region(QPoint(qMin(from.x(), to.x()), qMin(from.y(), to.y())),
                       QSize(qAbs(to.x() - from.x()), qAbs(to.y() - from.y())));
    const QImage shot(path);
    QCOMPARE(shot.size(), QSize(region.width(), region.height()) * scale_);
    QVERIFY(showsPattern(shot, region, scale_));
}

void ScreenCaptureTest::outlinesAndTakesTheClickedWindow() {
    ScreenCapture capture;
    const QString path = dir_->filePath("window.png");
    auto task = capture.capture(path, CaptureMode::Window);
    CaptureOverlay* overlay = waitForOverlay();
    QVERIFY(overlay);

    // The pointer over the window outlines it, and dims what lies outside.
    QTest::mouseMove(overlay, kPattern.center());
    // A quarter of the way along the top edge and one pixel down, at (275, 151), where the outline
    // is expected.
    const QPoint outlinePoint = kPattern.topLeft() + QPoint(kPattern.width() / 4, 1);
    // The outline is painted some time after the move, so the overlay is grabbed again until the
    // colour matches exactly or 3 seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT(
        overlay->grab().toImage().pixelColor(outlinePoint * scale_) == CaptureOverlay::kAccent,
        3000);
    // Ten pixels up and left of the centre is still the top-left quarter, clear of the seam
    // between colours; its colour must show undimmed through the overlay.
    const QImage seen = overlay->grab().toImage();
    QVERIFY(
        sameColor(seen, (kPattern.center() - QPoint(10, 10)) * scale_, PatternWindow::kTopLeft));

    // A click beside every window takes nothing; a click on the window takes it.
    const QPoint desktop = kPattern.bottomRight() + QPoint(150, 100);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, desktop);
    QVERIFY(overlay->isVisible());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, kPattern.center());
    QCOMPARE(outcomeOf(task), kCaptured);

    const QImage shot(path);
    // The picture has exactly the size of the pattern, with no frame or margin around it.
    QCOMPARE(shot.size(), kPattern.size() * scale_);
    QVERIFY(showsPattern(shot, kPattern, scale_));
}

void ScreenCaptureTest::escapeWritesNothing_data() {
    QTest::addColumn<CaptureMode>("mode");
    QTest::addColumn<Input>("input");
    QTest::newRow("region, while dragging") << CaptureMode::Region << Input::Events;
    QTest::newRow("window") << CaptureMode::Window << Input::Events;
    QTest::newRow("region, Esc typed on the X keyboard") << CaptureMode::Region << Input::XServer;
}

void ScreenCaptureTest::escapeWritesNothing() {
    QFETCH(CaptureMode, mode);
    QFETCH(Input, input);
    ScreenCapture capture;
    // The folders do not exist, which lets the end of the test check that a cancelled capture does
    // not create them either.
    const QString path = dir_->filePath("not/made/cancelled.png");
    auto task = capture.capture(path, mode);
    CaptureOverlay* overlay = waitForOverlay();
    QVERIFY(overlay);
    if (mode == CaptureMode::Region) {
        // The button stays down, so Esc arrives in the middle of a drag.
        QTest::mousePress(overlay, Qt::LeftButton, {}, kPattern.topLeft() + QPoint(120, 20));
        QTest::mouseMove(overlay, kPattern.topLeft() + QPoint(180, 90));
    } else {
        QTest::mouseMove(overlay, kPattern.center());
    }
    // Only Esc goes through the server here; the press and the move before it are still Qt events
    // sent to the overlay.
    if (input == Input::XServer) {
        QVERIFY(xdotool({"key", "Escape"}));
    } else {
        QTest::keyClick(overlay, Qt::Key_Escape);
    }
    QCOMPARE(outcomeOf(task), kNotCaptured);
    // A cancel answers false like a failure does, and the empty error text is what tells them
    // apart.
    QVERIFY(capture.errorString().isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QDir(dir_->filePath("not")).exists());
    if (mode == CaptureMode::Region) {
        // The overlay is gone; end the drag QtTest still holds.
        QTest::mouseRelease(pattern_.get(), Qt::LeftButton);
    }
}

void ScreenCaptureTest::takesOneCaptureAtATime() {
    ScreenCapture capture;
    auto first = capture.capture(dir_->filePath("first.png"), CaptureMode::Region);
    CaptureOverlay* overlay = waitForOverlay();
    QVERIFY(overlay);
    // The first capture is still waiting on its overlay, so this one must be refused at once, with
    // an error text and no file, and must leave the first one running.
    QCOMPARE(QCoro::waitFor(capture.capture(dir_->filePath("second.png"), CaptureMode::Screen)),
             false);
    QVERIFY(!capture.errorString().isEmpty());
    QVERIFY(!QFile::exists(dir_->filePath("second.png")));
    QTest::keyClick(overlay, Qt::Key_Escape);
    QCOMPARE(outcomeOf(first), kNotCaptured);
    // Once the first has ended, the next one runs.
    QVERIFY(QCoro::waitFor(capture.capture(dir_->filePath("third.png"), CaptureMode::Screen)));
    QCOMPARE(QImage(dir_->filePath("third.png")).size(), physicalScreen());
}

void ScreenCaptureTest::reportsAnUnwritablePath() {
    // A plain file stands where the path needs a folder, so the folders cannot be created.
    QFile blocker(dir_->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScreenCapture capture;
    const QString path = dir_->filePath("blocker/inside/shot.png");
    QCOMPARE(QCoro::waitFor(capture.capture(path, CaptureMode::Screen)), false);
    QVERIFY(!capture.errorString().isEmpty());
    // An empty path must be reported as an error too.
    QCOMPARE(QCoro::waitFor(capture.capture("", CaptureMode::Screen)), false);
    QVERIFY(!capture.errorString().isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"blocker"});
}

void ScreenCaptureTest::closingTheFacilityCancels() {
    // Held by pointer so that it can be destroyed while its capture is still waiting.
    auto capture = std::make_unique<ScreenCapture>();
    const QString path = dir_->filePath("closed.png");
    auto task = capture->capture(path, CaptureMode::Region);
    // QPointer turns null when the overlay is deleted, which the check after the reset relies on.
    QPointer<CaptureOverlay> overlay = waitForOverlay();
    QVERIFY(overlay);
    capture.reset();
    // The task outlives the ScreenCapture that made it, and must still finish, with false, rather
    // than wait forever.
    QCOMPARE(outcomeOf(task), kNotCaptured);
    QVERIFY(!overlay);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(ScreenCaptureTest)
#include "tst_screen_capture.moc"
