// Requests from outside the window: they wait for sign-in (or are dropped when the window is
// closed first), and one screenshot runs at a time, whoever asked for the first.
#include <QClipboard>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QMimeData>
#include <QtTest>

#include "app/data/data_layer.h"
#include "app/instant/instant_capture.h"
#include "app_session.h"
#include "platform/capture/capture_overlay.h"
#include "platform/capture/screen_capture.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/storage_box.h"

using namespace tandrel;
using tandrel::test::AppSession;

namespace {

// Fields not set here keep their defaults, so upload is off and there is no delay unless a test
// changes them.
InstantRequest captureRequest(CaptureMode target, bool copy) {
    InstantRequest request;
    request.action = InstantRequest::Action::Capture;
    request.target = target;
    request.copy = copy;
    return request;
}

// The folder name is spelled as the program writes it and has to stay that way. A folder that does
// not exist gives an empty list, which the tests read as no screenshot.
QStringList shots(const AppSession& session) {
    return QDir(session.documents() + "/tandrel/screenshoot").entryList({"*.png"}, QDir::Files);
}

CaptureOverlay* shownOverlay() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden overlays are skipped, so one that is closed but not yet deleted does not count as
        // open.
        if (auto* overlay = qobject_cast<CaptureOverlay*>(widget); overlay && overlay->isVisible()) {
            return overlay;
        }
    }
    return nullptr;
}

}  // namespace

class InstantCaptureTest : public QObject {
    Q_OBJECT

  private:
    // Declared before window_, so it is also destroyed after it.
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<QWidget> window_;

  private slots:
    void init() {
        session_ = std::make_unique<AppSession>();
        // The router is a singleton that outlives each test, so its state is cleared before the
        // routes are set. Both pages the tests move between must be known.
        Router::instance().reset();
        Router::instance().setRoutes({{"/signin", {}, {}}, {"/main", {}, {}}});
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
    }

    void cleanup() {
        // A test that failed halfway may leave its overlay open; it is cancelled here so that the
        // next test does not find it.
        if (CaptureOverlay* overlay = shownOverlay()) {
            overlay->cancel();
        }
        // Lets the cancelled capture finish in the event loop while the window and the session
        // still exist; they are taken down only afterwards.
        QTest::qWait(50);
        window_.reset();
        Router::instance().reset();
        session_.reset();
    }

    void aSignedOutMemberSignsInFirst() {
        Router::instance().offAllNamed("/signin");
        InstantCapture instant(window_.get());
        QSignalSpy captured(&instant, &InstantCapture::captured);
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        // An empty answer means accepted, even though the request has to wait for sign-in.
        QCOMPARE(instant.submit(captureRequest(CaptureMode::Screen, true)), QString());
        QVERIFY(window_->isVisible());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QStringLiteral("Sign in first"));
        // Gives a capture started too early the chance to show itself before the busy check.
        QCoreApplication::processEvents();
        QVERIFY(!findDataLayer<ScreenCapture>("ScreenCapture")->isBusy());

        Router::instance().offAllNamed("/main");
        // The capture is finished from the event loop, so the signal comes while waiting here, not
        // during the change of route.
        QVERIFY(captured.wait(15000));
        const QString path = captured.first().first().toString();
        QVERIFY(path.startsWith(session_->documents() + "/tandrel/screenshoot/"));
        // Screen geometry is in logical pixels while the picture has physical ones: 1920 by 1080
        // at a ratio of 2 must give 3840 by 2160.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size() *
                             QGuiApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(QImage(path).size(), screen);
        // --copy copies as the lists do: the picture's PNG beside its file.
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(QImage::fromData(copied->data("image/png"), "PNG").size(), screen);
        QCOMPARE(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    void closingTheWindowBeforeSignInDropsTheRequest() {
        Router::instance().offAllNamed("/signin");
        InstantCapture instant(window_.get());
        QSignalSpy dropped(&instant, &InstantCapture::dropped);
        QSignalSpy captured(&instant, &InstantCapture::captured);
        instant.submit(captureRequest(CaptureMode::Screen, true));
        window_->hide();
        // No event loop runs in between, so the drop has to happen directly when the window is
        // hidden.
        QCOMPARE(dropped.size(), 1);
        QVERIFY(!dropped.first().first().toString().isEmpty());

        // Signing in afterwards must not bring the dropped request back, which is what the checks
        // below look for.
        Router::instance().offAllNamed("/main");
        QCoreApplication::processEvents();
        QVERIFY(!findDataLayer<ScreenCapture>("ScreenCapture")->isBusy());
        QCOMPARE(captured.size(), 0);
        QVERIFY(shots(*session_).isEmpty());
    }

    void oneScreenshotAtATime_data() {
        QTest::addColumn<bool>("firstFromTheTab");
        QTest::newRow("while a request's overlay is open") << false;
        QTest::newRow("while the tab's overlay is open") << true;
    }

    void oneScreenshotAtATime() {
        QFETCH(bool, firstFromTheTab);
        Router::instance().offAllNamed("/main");
        InstantCapture instant(window_.get());
        std::optional<QCoro::Task<QImage>> tab;
        // The tab's way in calls ScreenCapture directly and passes InstantCapture by. The refusal
        // below therefore has to rest on the state of ScreenCapture, not on a flag kept by
        // InstantCapture.
        if (firstFromTheTab) {
            tab.emplace(findDataLayer<ScreenCapture>("ScreenCapture")->take(CaptureMode::Region));
        } else {
            QCOMPARE(instant.submit(captureRequest(CaptureMode::Region, false)), QString());
        }
        QTRY_VERIFY_WITH_TIMEOUT(shownOverlay() != nullptr, 10000);
        // Created after the first screenshot has begun, so the one notice counted belongs to the
        // refused request.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        QCOMPARE(instant.submit(captureRequest(CaptureMode::Screen, true)),
                 QStringLiteral("A screenshot is already being taken"));
        QCOMPARE(notices.size(), 1);
        QTest::keyClick(shownOverlay(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!findDataLayer<ScreenCapture>("ScreenCapture")->isBusy(), 10000);
        // Neither the cancelled first screenshot nor the refused second may leave a file.
        QVERIFY(shots(*session_).isEmpty());
    }

    // The member signs out while choosing the area of an instant upload: the file stays where
    // it was written, nothing reaches the next member's list, and the notice says where it is.
    void anUploadWhoseMemberSignedOutKeepsTheFile() {
        // A stored user makes this a signed-in session; erasing the box further down, with the
        // move to the sign-in page, is the sign-out.
        StorageBox::open().write("user", Json{{"id", "usr-0001"}});
        Router::instance().offAllNamed("/main");
        InstantCapture instant(window_.get());
        InstantRequest request = captureRequest(CaptureMode::Region, false);
        request.upload = true;
        QCOMPARE(instant.submit(request), QString());
        QTRY_VERIFY_WITH_TIMEOUT(shownOverlay() != nullptr, 10000);
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        // Has to come after the overlay is up: the request was accepted for one member and
        // finishes when that member is gone.
        StorageBox::open().erase();
        Router::instance().offAllNamed("/signin");

        CaptureOverlay* overlay = shownOverlay();
        // Drags from (20, 20) to (100, 80), an area 80 wide and 60 high in logical pixels, and
        // Return then confirms it.
        QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(overlay, QPoint(60, 50));
        QTest::mouseMove(overlay, QPoint(100, 80));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(100, 80));
        QTest::keyClick(overlay, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(shots(*session_).size(), 1, 10000);
        const QString path = session_->documents() + "/tandrel/screenshoot/" + shots(*session_).first();
        // Joins the second argument of each notice seen so far. It is a function because the
        // retrying check below must look afresh each time, as the notice may come after the file.
        const auto told = [&notices] {
            QStringList messages;
            for (const auto& notice : notices) {
                messages << notice.at(1).toString();
            }
            return messages.join('|');
        };
        QTRY_VERIFY2_WITH_TIMEOUT(told().contains(path), qPrintable(told()), 10000);
        QVERIFY(!QImage(path).isNull());
        // Uploads waiting in the list would be stored under this key; its absence shows that the
        // next member inherits nothing.
        QVERIFY(!StorageBox::open().hasData("CAPTURE"));
        QVERIFY(!findDataLayer<ScreenCapture>("ScreenCapture")->isBusy());
    }
};

// The overlay and the clipboard need a full QApplication, unlike the two tests that run without a
// GUI.
QTEST_MAIN(InstantCaptureTest)
#include "instant_capture_test.moc"
