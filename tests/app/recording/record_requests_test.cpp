// Requests to start or stop a recording from outside the Record Videos tab (the bus, the
// command line, the tray, a shortcut): they go to the same controller call as the tab's button
// and are answered refused, with the reason, whenever nothing would happen.
#include <QDBusConnection>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "app/core/values/app_constanst.h"
#include "app/data/data_layer.h"
#include "app/data/local/last_region_settings.h"
#include "app/modules/main/controllers/recording_area_chooser.h"
#include "app/instant/instance_bus.h"
#include "app/instant/instant_capture.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/routes/app_pages.h"
#include "app_session.h"
#include "client_list.h"
#include "platform/media/media_probe.h"
#include "platform/multi_window.h"
#include "platform/storage_box.h"
#include "platform/router.h"
#include "recording_window.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::ClientList;
using tandrel::test::NoticeLog;
using tandrel::test::RecordingWindow;

// The state a request meets in refusedWithTheReason(), which prepares it before asking. The
// metatype declared below lets it serve as a column of test data.
enum class Moment { CountingDown, LookingForTheFile, NoWindow, NoAreaKept, TinyAreaKept, Idle };
Q_DECLARE_METATYPE(Moment)

namespace {

const QString kClosedOrigin = QStringLiteral("http://127.0.0.1:9");

struct Call {
    // Stays at -1 with no output when the call timed out. The refusal check therefore reads the
    // text as well, as a code other than 0 alone would not tell a refusal from silence.
    int exitCode = -1;
    QString output;
};

// dbus-send's Record; the event loop goes on meanwhile so that this process answers.
Call record(const QString& target) {
    QProcess process;
    // dbus-send prints an error reply to its error channel; merged, the reason can be found in the
    // output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With --print-reply the program waits for the answer and exits with a code other than 0 when
    // that is an error.
    process.start("dbus-send",
                  {"--session", "--print-reply", "--dest=" + QString::fromLatin1(InstanceBus::kService),
                   QString::fromLatin1(InstanceBus::kPath),
                   QString::fromLatin1(InstanceBus::kInterface) + ".Record", "string:" + target});
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000)) {
        process.kill();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

InstantRequest recordRequest(CaptureMode target) {
    InstantRequest request;
    request.action = InstantRequest::Action::Record;
    request.target = target;
    return request;
}

}  // namespace

class RecordRequestsTest : public QObject {
    Q_OBJECT

  private:
    // The later members use the earlier ones: the bus calls instant_, which was given the window.
    // cleanup() therefore releases them from the bus back to the session.
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<RecordingWindow> window_;
    std::unique_ptr<InstantCapture> instant_;
    std::unique_ptr<InstanceBus> bus_;
    std::shared_ptr<RecorderController> recorder_;

    // Stops whatever the case started and waits until the file was looked for.
    void settle() {
        if (!recorder_->isUnderWay()) {
            return;
        }
        // A request during the countdown is refused, so the stop has to wait until the recording
        // really runs.
        QVERIFY(QTest::qWaitFor([this] { return recorder_->isRecording(); }, 8000));
        // Created before the request, so a signal sent while it is handled is not missed.
        QSignalSpy settled(recorder_.get(), &RecorderController::recordingSettled);
        // A record request while one is running stops it, whatever its target. The empty string
        // means accepted; a refusal would return its reason.
        QCOMPARE(instant_->submit(recordRequest(CaptureMode::Screen)), QString());
        QVERIFY(settled.wait(15000));
    }

  private slots:
    void initTestCase() {
        // record() reaches this process over the session bus, so without one the cases could not
        // ask anything.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
        // Preview processes are the road test's business.
        MultiWindow::instance().setExecutable(QStringLiteral("/bin/true"));
    }

    void init() {
        session_ = std::make_unique<AppSession>(kClosedOrigin);
        AppConstanst::size = QGuiApplication::primaryScreen()->availableSize();
        Router::instance().reset();
        Router::instance().setRoutes(AppPages::routes());
        // The main page is opened before the controller is looked up; no recorder view is created
        // by the cases themselves.
        Router::instance().offAllNamed(QStringLiteral("/main"));
        window_ = std::make_unique<RecordingWindow>();
        window_->resize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        recorder_ = findController<RecorderController>();
        instant_ = std::make_unique<InstantCapture>(window_.get());
        // Requests from the bus go to the same InstantCapture that the cases call directly, so
        // both ways meet the same rules. The callback reads instant_ through this object, so the
        // bus must be gone before instant_ is.
        bus_ = std::make_unique<InstanceBus>([this](InstantRequest asked) -> QCoro::Task<QString> {
            co_return co_await instant_->answer(asked);
        });
        // dbus-send addresses the service by name; if another process owned it, that one would
        // answer in place of this test.
        QCOMPARE(bus_->claim(), InstanceBus::Claim::Owned);
    }

    void cleanup() {
        // Comes first, while all parts still exist: stopping a recording needs instant_ and the
        // controller.
        settle();
        bus_.reset();
        instant_.reset();
        recorder_.reset();
        Router::instance().reset();
        window_.reset();
        session_.reset();
    }

    void refusedWithTheReason_data() {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("while a start counts down")
            << Moment::CountingDown << "screen" << "A recording is about to start.";
        QTest::newRow("while the last file is looked for")
            << Moment::LookingForTheFile << "screen" << "The last recording is still being saved.";
        QTest::newRow("no window to record")
            << Moment::NoWindow << "window" << "There is no window to record.";
        QTest::newRow("no area kept for these monitors")
            << Moment::NoAreaKept << "last-region"
            << "No area was recorded on this arrangement of monitors yet.";
        // Goes with the kept area of 15 × 300: the width is one pixel short, and one short side is
        // enough to refuse it.
        QTest::newRow("an area too small")
            << Moment::TinyAreaKept << "last-region"
            << "The area is smaller than 16 × 16 pixels: choose a larger one.";
        QTest::newRow("a pause with nothing recording")
            << Moment::Idle << "pause" << "No recording is running.";
    }
    void refusedWithTheReason() {
        QFETCH(Moment, moment);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        // Collects from here on, so the notice caused by the request below is among them.
        NoticeLog notices;
        // The null name takes the display from the environment, the same one the windows under
        // test are on.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        std::optional<ClientList> clients;
        if (moment == Moment::CountingDown) {
            // Submitted directly and not over the bus, so the countdown has only just begun when
            // the request under test arrives.
            QCOMPARE(instant_->submit(recordRequest(CaptureMode::Screen)), QString());
            QVERIFY(recorder_->isUnderWay());
            QVERIFY(!recorder_->isRecording());
        } else if (moment == Moment::LookingForTheFile) {
            // Only the flag is set, which gives the state without making a recording first.
            recorder_->setIsAnnonationProccess(true);
        } else if (moment == Moment::NoWindow) {
            clients.emplace(connection);
            // An empty list of clients leaves no window to choose, whatever else is open on the
            // display.
            clients->set({});
        } else if (moment == Moment::NoAreaKept) {
            // An area kept by an earlier case would otherwise be recorded, and the request would
            // not be refused.
            StorageBox::open().remove(QString::fromLatin1(LastRegionSettings::kBoxKey));
        } else if (moment == Moment::TinyAreaKept) {
            // Stored under the layout of the monitors present now, the key the request looks
            // under.
            LastRegionSettings(StorageBox::open())
                .save(LastRegionSettings::layoutKey(RecordingAreaChooser::monitorLayout()),
                      QRect(40, 40, 15, 300));
        }
        const QString pathBefore = recorder_->recorderPath();

        const Call call = record(target);
        QVERIFY(call.exitCode != 0);
        // Error name and reason are checked as one text, the form dbus-send prints them in, so the
        // right words under another error name would fail.
        QVERIFY2(call.output.contains("app.tandrel.Desktop1.Error.Refused: " + reason),
                 qPrintable(call.output));
        // Nothing else happened, and the member was told too.
        QCOMPARE(recorder_->recorderPath(), pathBefore);
        QVERIFY2(notices.notices.join(',').contains(reason), qPrintable(notices.notices.join(',')));

        if (moment == Moment::LookingForTheFile) {
            // Nothing else in this case clears the flag set by hand above, and the controller is
            // still in use during cleanup.
            recorder_->setIsAnnonationProccess(false);
        }
        // The list works over this connection, so it goes before the connection is closed.
        clients.reset();
        xcb_disconnect(connection);
    }

    // The request reaches the controller itself: no Record Videos tab is needed to start one
    // (the window may show another tab or none), and the same request stops it.
    void startsAndStopsWithoutTheTab() {
        // A widget that is never shown takes the place of the main window, so the start cannot
        // depend on what that window displays.
        QWidget elsewhere;
        InstantCapture fromTheTray(&elsewhere);
        QCOMPARE(fromTheTray.submit(recordRequest(CaptureMode::Screen)), QString());
        QVERIFY(recorder_->isUnderWay());
        QCOMPARE(Router::instance().currentRoute(), QString("/on-recording"));
        QTRY_VERIFY_WITH_TIMEOUT(recorder_->isRecording(), 8000);
        // Gives the file a little over a second of content before the stop.
        QTest::qWait(1200);
        QSignalSpy settled(recorder_.get(), &RecorderController::recordingSettled);
        // Started through one InstantCapture and stopped through another by way of the bus: that
        // works only if the running state is kept in the controller they share.
        const Call stop = record("screen");
        QVERIFY2(stop.exitCode == 0, qPrintable(stop.output));
        QVERIFY(settled.wait(15000));
        QCOMPARE(Router::instance().currentRoute(), QString("/main"));
        QVERIFY(QFileInfo(recorder_->recorderPath()).isFile());
        QVERIFY(!recorder_->isUnderWay());
    }

    // The last area of these monitors is recorded again without framing it, with odd sides
    // rounded down; the pause goes through the same road and is undone by it.
    void recordsTheLastAreaAndPauses() {
        // Both sides are odd on purpose: 321 × 241 is recorded as 320 × 240, while the corner
        // stays at 60,80.
        LastRegionSettings(StorageBox::open())
            .save(LastRegionSettings::layoutKey(RecordingAreaChooser::monitorLayout()),
                  QRect(60, 80, 321, 241));
        const Call start = record("last-region");
        QVERIFY2(start.exitCode == 0, qPrintable(start.output));
        QTRY_VERIFY_WITH_TIMEOUT(recorder_->isRecording(), 8000);
        QCOMPARE(recorder_->getRecordType(), QString("REGION"));
        QCOMPARE(recorder_->recordedArea(), QRect(60, 80, 320, 240));
        QTest::qWait(600);
        const Call pause = record("pause");
        QVERIFY2(pause.exitCode == 0, qPrintable(pause.output));
        QVERIFY(recorder_->isPaused());
        // Read after the pause has taken hold. The wait that follows is longer than a second, so a
        // clock still running would show at least one more.
        const int elapsed = recorder_->elapsedSeconds();
        QTest::qWait(1300);
        // The time shown leaves the pause out.
        QCOMPARE(recorder_->elapsedSeconds(), elapsed);
        // The same request again resumes; there is no separate target for it.
        const Call resume = record("pause");
        QVERIFY2(resume.exitCode == 0, qPrintable(resume.output));
        QVERIFY(!recorder_->isPaused());
        QTest::qWait(600);
        QSignalSpy settled(recorder_.get(), &RecorderController::recordingSettled);
        QVERIFY(record("region").exitCode == 0);  // stops the running one, as any record does
        QVERIFY(settled.wait(15000));
        // The size is read from the finished file too, so the rounding is proved for the video and
        // not only for what the controller reports.
        const MediaInfo info = MediaProbe::probe(recorder_->recorderPath());
        QCOMPARE(info.status, MediaInfo::Status::Ok);
        QCOMPARE(QSize(info.width, info.height), QSize(320, 240));
        // The area and the pause belong to one recording; left in place they would carry over into
        // the next.
        QVERIFY(recorder_->recordedArea().isEmpty());
        QVERIFY(!recorder_->isPaused());
    }
};

// The requests open real windows and pages, so a full QApplication is created.
QTEST_MAIN(RecordRequestsTest)
#include "record_requests_test.moc"
