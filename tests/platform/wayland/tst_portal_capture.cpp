/*
 * Takes screenshots through ScreenCapture and a PortalCaptureLayer on a 1920x1080 Wayland screen
 * and compares the saved files with what KnownPictureWindow painted there. The window is shown
 * once and stays up for the whole run, while each test gets a folder of its own. A capture is a
 * coroutine task that moves on only while the test runs the event loop, so tests start it, play
 * the member's part where needed, and then wait for its outcome. The case without a portal runs
 * this same program again as a child process.
 */
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "known_picture.h"
#include "platform/capture/capture_backend.h"
#include "platform/capture/portal_capture_layer.h"
#include "platform/capture/region_screen_window.h"
#include "platform/capture/screen_capture.h"

using tandrel::CaptureBackend;
using tandrel::CaptureMode;
using tandrel::PortalCaptureLayer;
using tandrel::RegionScreenWindow;
using tandrel::ScreenCapture;
using tandrel::test::firstDifference;
using tandrel::test::KnownPictureWindow;

// Lets the enums travel as columns of test data, through addColumn and QFETCH.
Q_DECLARE_METATYPE(CaptureBackend)
Q_DECLARE_METATYPE(CaptureMode)

namespace {

// Where xdg-desktop-portal-wlr leaves its screenshots.
const QString kWlrScreenshot = QStringLiteral("/tmp/out.png");

// Runs the event loop until the task is done, since the capture cannot advance otherwise. The
// result has three states: true, false, or nullopt when timeoutMs runs out, so a capture that
// hangs is told from one that reports failure. QCoro::waitFor then has nothing left to wait for
// and just hands over the value.
std::optional<bool> outcomeOf(QCoro::Task<bool>& task, int timeoutMs = 20000) {
    if (!QTest::qWaitFor([&] { return task.isReady(); }, timeoutMs)) {
        return std::nullopt;
    }
    return QCoro::waitFor(task);
}

// The capture opens this window itself and the test gets no pointer to it, so it is looked up
// among the top-level widgets. Null means not shown yet, which lets a caller poll.
RegionScreenWindow* shownRegionWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<RegionScreenWindow*>(widget);
            window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

// Screenshots on a Wayland desktop through the portal, against a full-screen picture whose
// every pixel is known.
class PortalCaptureTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void layerFollowsTheSessionUnlessOverridden_data();
    void layerFollowsTheSessionUnlessOverridden();
    void fullScreenIsThePortalPictureExactly();
    void regionIsCutFromTheFrozenPicture();
    void windowModeSaysTheDesktopCannotPick();
    void saysWhenThereIsNoPortal_data();
    void saysWhenThereIsNoPortal();

  private:
    std::unique_ptr<KnownPictureWindow> picture_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void PortalCaptureTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    picture_ = std::make_unique<KnownPictureWindow>();
    picture_->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(picture_.get()));
    // The compositor grants the full-screen size some time after the window is shown; each resize
    // makes the picture anew, so the tests may rely on it only from here on.
    QTRY_COMPARE(picture_->size(), QSize(1920, 1080));
    QTest::qWait(300);  // the compositor shows the first full-screen frame
}

// Runs before each test function and each data row. Replacing dir_ deletes the former folder with
// its files, and a screenshot left by an earlier run would make the checks that the portal's copy
// is gone fail.
void PortalCaptureTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QFile::remove(kWlrScreenshot);
}

void PortalCaptureTest::layerFollowsTheSessionUnlessOverridden_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<CaptureBackend>("expected");
    QTest::newRow("wayland session") << "" << CaptureBackend::Portal;
    QTest::newRow("forced x11") << "x11" << CaptureBackend::X11;
    // Also has spaces around the name, which must be ignored like the capital letter.
    QTest::newRow("forced portal, any case") << " Portal " << CaptureBackend::Portal;
    QTest::newRow("unknown value is ignored") << "pipewire" << CaptureBackend::Portal;
}

void PortalCaptureTest::layerFollowsTheSessionUnlessOverridden() {
    QFETCH(QString, setting);
    QFETCH(CaptureBackend, expected);
    qputenv("TANDREL_CAPTURE_BACKEND", setting.toUtf8());
    const CaptureBackend chosen = tandrel::captureBackend();
    // Unset before comparing: a failing QCOMPARE returns at once and would leave the setting to
    // later tests.
    qunsetenv("TANDREL_CAPTURE_BACKEND");
    QCOMPARE(chosen, expected);
}

void PortalCaptureTest::fullScreenIsThePortalPictureExactly() {
    ScreenCapture capture(std::make_shared<PortalCaptureLayer>());
    // The folder "shots" does not exist in the new temporary folder, so the capture has to create
    // it.
    const QString path = dir_->filePath("shots/full.png");
    auto task = capture.capture(path, CaptureMode::Screen);
    QCOMPARE(outcomeOf(task), std::optional<bool>(true));
    QVERIFY2(capture.errorString().isEmpty(), qPrintable(capture.errorString()));
    const QImage shot(path);
    QCOMPARE(shot.size(), QSize(1920, 1080));
    const QString difference = firstDifference(shot, picture_->picture());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The portal's own copy of the screen is gone.
    QVERIFY(!QFile::exists(kWlrScreenshot));
}

void PortalCaptureTest::regionIsCutFromTheFrozenPicture() {
    ScreenCapture capture(std::make_shared<PortalCaptureLayer>());
    const QString path = dir_->filePath("region.png");
    auto task = capture.capture(path, CaptureMode::Region);
    RegionScreenWindow* window = nullptr;
    // The task is left pending here: it needs the mouse and key input below before it can finish,
    // so the test waits for the window and not for the task.
    QVERIFY(QTest::qWaitFor([&] { return (window = shownRegionWindow()) != nullptr; }, 20000));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(window->isFullScreen(), 3000);
    QCOMPARE(window->size(), QSize(1920, 1080));
    // The area starts off the 256-pixel grid and spans several tiles, so its first pixel must be
    // (44, 1, 108) and a wrong offset shows up.
    const QPoint from(300, 257), to(1301, 800);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(outcomeOf(task), std::optional<bool>(true));
    const QImage shot(path);
    // The release point lies just outside the area: 1301 - 300 = 1001 columns and 800 - 257 = 543
    // rows, so the last pixel is (1300, 799).
    const QString difference =
        firstDifference(shot, picture_->picture().copy(QRect(from, QSize(1001, 543))));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(!QFile::exists(kWlrScreenshot));
}

void PortalCaptureTest::windowModeSaysTheDesktopCannotPick() {
    // sway's portal has no dialog in which the member could pick a window.
    QVERIFY(!PortalCaptureLayer::desktopPicksWindows());
    ScreenCapture capture(std::make_shared<PortalCaptureLayer>());
    const QString path = dir_->filePath("window.png");
    auto task = capture.capture(path, CaptureMode::Window);
    // Refusal must come as a finished task holding false, not as a wait that times out.
    QCOMPARE(outcomeOf(task), std::optional<bool>(false));
    QVERIFY2(capture.errorString().contains("does not let programs pick a window"),
             qPrintable(capture.errorString()));
    QVERIFY(!QFile::exists(path));
}

void PortalCaptureTest::saysWhenThereIsNoPortal_data() {
    QTest::addColumn<CaptureMode>("mode");
    QTest::newRow("full screen") << CaptureMode::Screen;
    QTest::newRow("area") << CaptureMode::Region;
}

// Checked in a child process without a session bus, so without any portal.
void PortalCaptureTest::saysWhenThereIsNoPortal() {
    QFETCH(CaptureMode, mode);
    // Set only for the child started below. That child runs this same function, and without this
    // branch it would start a child of its own.
    if (qEnvironmentVariableIsSet("TANDREL_TEST_CHILD")) {
        ScreenCapture capture(std::make_shared<PortalCaptureLayer>());
        const QString path = dir_->filePath("none.png");
        auto task = capture.capture(path, mode);
        QCOMPARE(outcomeOf(task), std::optional<bool>(false));
        QVERIFY2(capture.errorString().contains("no screenshot service"),
                 qPrintable(capture.errorString()));
        QVERIFY(!QFile::exists(path));
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TANDREL_TEST_CHILD", "1");
    // Names a socket in the temporary folder that nothing creates, so connecting to the bus fails.
    // The rest of the environment is passed on, as the child's initTestCase needs the Wayland
    // session too.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_->filePath("no-bus"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs one function with one data row, for example "saysWhenThereIsNoPortal:area", so the
    // child tests the same mode as its parent.
    child.start(QCoreApplication::applicationFilePath(),
                {QString("saysWhenThereIsNoPortal:%1").arg(QTest::currentDataTag())});
    // Longer than the 20 seconds outcomeOf allows in the child, so a stuck capture is reported by
    // the child itself.
    QVERIFY(child.waitForFinished(30000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitCode() == 0, output.constData());
    // An exit code of 0 says only that nothing failed; the PASS line shows that this function
    // really ran.
    QVERIFY2(output.contains("PASS   : PortalCaptureTest::saysWhenThereIsNoPortal"),
             output.constData());
}

QTEST_MAIN(PortalCaptureTest)
#include "tst_portal_capture.moc"
