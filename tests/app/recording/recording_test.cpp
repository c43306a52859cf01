// The "Record Videos" tab and whole recordings: the picker and button rules, the timers, the
// window list from the recorder, start, countdown, a stroke on the overlay, stop, the file read
// back with the media probe and the preview frame, and the notices of failed recordings.
#include <QComboBox>
#include <QProcess>
#include <QScopeGuard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include "app/core/values/app_constanst.h"
#include "app/core/widget/level_meter.h"
#include "app/data/data_layer.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/interrupted_recording_offer.h"
#include "app/modules/main/views/recorder_view.h"
#include "app/modules/main/widget/image_edit/edit_tool_button.h"
#include "app/modules/main/widget/modal_record_type.h"
#include "app/modules/main/widget/modal_select_window.h"
#include "app/modules/main/widget/record_sound_picker.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/on_recording/views/on_recording_view.h"
#include "app/routes/app_pages.h"
#include "app_session.h"
#include "client_list.h"
#include "file_size_limit.h"
#include "foreign_window.h"
#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/ink_layer.h"
#include "platform/media/media_probe.h"
#include "platform/multi_window.h"
#include "platform/router.h"
#include "platform/storage_box.h"
#include "platform/window/window_manager.h"
#include "recording_window.h"
#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"
#include "sound_server.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::ClientList;
using tandrel::test::ForeignWindow;
using tandrel::test::NoticeLog;
using tandrel::test::RecordingWindow;
using tandrel::test::SoundServer;

namespace {

// A loopback address on port 9; the tests here start no listener for it.
const QString kClosedOrigin = QStringLiteral("http://127.0.0.1:9");

// The main window signed in on "/main", its Record Videos tab at hand. `beforeStart` is given
// the member's documents folder before the window is built.
class MainWindow {
  public:
    // The callback runs before the router gets its routes and before "/main" opens, so files it
    // leaves on disk are there when the page's views are made. A failed QVERIFY here only returns
    // from the constructor: tab and recorder may then be null, and the test body goes on unless it
    // checks.
    explicit MainWindow(const std::function<void(const QString&)>& beforeStart = {})
        : session(kClosedOrigin) {
        if (beforeStart) {
            beforeStart(session.documents());
        }
        AppConstanst::size = QGuiApplication::primaryScreen()->availableSize();
        Router::instance().reset();
        Router::instance().setRoutes(AppPages::routes());
        // Needs the routes set just above, and has to come before the lookups below, as the tab
        // and the controllers are found only once the page exists.
        Router::instance().offAllNamed(QStringLiteral("/main"));
        window.resize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        tab = window.findChild<RecorderView*>();
        recorder = findController<RecorderController>();
        findController<NotifController>()->setTabSelected(2);
        QTRY_VERIFY(tab && tab->isVisible());
    }
    // Runs before the members are destroyed, so the router is reset while the window that hosts
    // its pages still exists.
    ~MainWindow() { Router::instance().reset(); }

    // Picks a type in the type picker with the keyboard, as a member may.
    void chooseType(const QString& text) {
        ModalRecordType* picker = tab->typePicker();
        picker->setFocus();
        // Moves only downwards, one entry a press, until the controller reports the wanted type.
        // The guard ends the search after four presses, so a text that is not offered leaves
        // another type chosen and reports no failure.
        for (int guard = 0; guard < 4 && recorder->getRecordType() != text; ++guard) {
            QTest::keyClick(picker, Qt::Key_Down);
        }
    }

    // Picks a sound in the sound picker with the keyboard.
    void chooseSound(const QString& source) {
        QComboBox* box = tab->soundPicker()->sourceBox();
        box->setFocus();
        // Going back to the first entry lets the downward search below reach a source that stands
        // above the current one. The choice may pass through other sources on the way.
        QTest::keyClick(box, Qt::Key_Home);
        for (int guard = 0; guard < 4 && recorder->soundSource() != source; ++guard) {
            QTest::keyClick(box, Qt::Key_Down);
        }
    }

    // Null whenever the current page is not the overlay, as on "/main".
    OnRecordingView* overlay() const {
        return qobject_cast<OnRecordingView*>(Router::instance().currentPage());
    }

    void drawOnOverlay() {
        OnRecordingView* view = overlay();
        // The tool has to be chosen before the press, so that the drag is made with the free hand
        // tool.
        view->freeHandTool()->click();
        QWidget* surface = view->canvasView()->viewport();
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
        // Ten steps from (100, 100): the first move goes to (130, 110), the last to (400, 200),
        // where the button is released.
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(surface, QPoint(100 + 30 * i, 100 + 10 * i));
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(400, 200));
    }

    // Presses the record button, waits for the countdown, records for `ms`, stops through the
    // overlay and waits until the file was looked for. Answers the seconds recorded.
    double record(int ms) {
        // Each step that fails answers its own negative number, -1 to -4, which callers can print.
        // QVERIFY is no use here, since it returns without a value. The route and the window size
        // are checked with no wait, so both must have changed by the time the click returns.
        tab->recordButton()->click();
        if (Router::instance().currentRoute() != "/on-recording") {
            return -1;
        }
        if (window.size() != QSize(RecorderView::kCountdownWindowSide,
                                   RecorderView::kCountdownWindowSide)) {
            return -2;
        }
        // Six seconds have to cover the whole countdown and the start of the recorder.
        if (!QTest::qWaitFor([this] { return recorder->isRecording(); }, 6000)) {
            return -3;
        }
        // Starts once the recording state is seen, which can be slightly after the recorder began;
        // a caller comparing with the length of the video has to allow for that.
        QElapsedTimer clock;
        clock.start();
        drawOnOverlay();
        QTest::qWait(ms);
        QSignalSpy settled(tab, &RecorderView::recordingSettled);
        overlay()->stopButton()->click();
        // Taken before the wait for the file, so the time spent finishing it does not count as
        // recorded. The stroke does count, so the answer is more than `ms` alone.
        const double seconds = clock.elapsed() / 1000.0;
        // The spy's wait answers true only for a signal that arrives after this call, so the tab
        // has to report the file from the event loop and not within the click.
        if (!settled.wait(15000)) {
            return -4;
        }
        return seconds;
    }

    // Declared first, so it is built before the window and destroyed after it.
    AppSession session;
    RecordingWindow window;
    // Borrowed from the window's widget tree, never deleted here.
    RecorderView* tab = nullptr;
    std::shared_ptr<RecorderController> recorder;
    // Already listening when the constructor body runs, so notices sent while the page opens are
    // logged too.
    NoticeLog notices;
};

// Clears the lowest bit of each side: 1367 x 769 becomes 1366 x 768, and an even side stays as it
// is.
QSize evenSize(const QSize& size) {
    return QSize(size.width() & ~1, size.height() & ~1);
}

// What a recording cut off by the end of its process leaves in `folder`: the fragments written
// so far, under the hidden name beside the file `name` it was to become.
void leaveInterruptedRecording(const QString& folder, const QString& name) {
    // A real recording runs into this scratch folder and is copied while still unfinished; what it
    // becomes after its stop is removed along with the folder.
    QTemporaryDir scratch;
    ScreenRecorderChannel channel;
    const QVariantMap arguments{{recorder_key::kPath, scratch.filePath("cut.mp4")}};
    // Waits in an event loop for the asynchronous answer. A failed check leaves only this helper,
    // so the caller has to ask whether the test has failed.
    QVERIFY(QCoro::waitFor(channel.invokeMethod(recorder_method::kStartRecordEntireScreen, arguments))
                .isSuccess());
    // Gives the recorder time to put fragments on disk; the copy holds only what was written by
    // then.
    QTest::qWait(2500);
    QVERIFY(QDir().mkpath(folder));
    // The hidden name is a dot, the file name and ".part": "cut.mp4" is written as
    // ".cut.mp4.part", and "recorder-1.mp4" is looked for as ".recorder-1.mp4.part".
    QVERIFY(QFile::copy(scratch.filePath(".cut.mp4.part"), folder + "/." + name + ".part"));
    // Must follow the copy, as the stop ends the unfinished state that the copy is meant to catch.
    QVERIFY(QCoro::waitFor(channel.invokeMethod(recorder_method::kStopRecordEntireScreen))
                .isSuccess());
}

}  // namespace

// Tests that need the whole app build a MainWindow of their own, so each begins with a new
// session, router state and notice log. Functions ending in _data supply the rows for the test of
// the same name.
class RecordingTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the tests; the setting is made on a singleton and so holds for all of them.
    // The program named here ignores its arguments and ends at once with success.
    void initTestCase() {
        // Preview processes are the road test's business; here one only has to be started.
        MultiWindow::instance().setExecutable(QStringLiteral("/bin/true"));
    }

    void formatsTheElapsedTime_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "00 : 00";
        QTest::newRow("five") << 5 << "00 : 05";
        QTest::newRow("last second of a minute") << 59 << "00 : 59";
        QTest::newRow("one minute") << 60 << "01 : 00";
        // 754 = 12 * 60 + 34.
        QTest::newRow("minutes and seconds") << 754 << "12 : 34";
        // Minutes never roll over into hours, and they grow past two digits when needed: 6005 =
        // 100 * 60 + 5 gives "100 : 05".
        QTest::newRow("an hour stays minutes") << 3600 << "60 : 00";
        QTest::newRow("three digits") << 6005 << "100 : 05";
    }
    void formatsTheElapsedTime() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(RecorderController::formatedTime(seconds), text);
    }

    void fitsThePreviewIntoTheScreen_data() {
        QTest::addColumn<QSize>("video");
        QTest::addColumn<QRect>("frame");
        const QRect screen(0, 0, 1920, 1080);
        // The preview may take up to 80 % of each side of the screen and is centred: 1920 * 0.8 =
        // 1536 and 1080 * 0.8 = 864, which leaves margins of 192 and 108.
        QTest::newRow("whole screen") << QSize(1920, 1080) << QRect(192, 108, 1536, 864);
        // Already below the limit, so it is not enlarged, only centred: (1920 - 200) / 2 = 860 and
        // (1080 - 120) / 2 = 480.
        QTest::newRow("small window kept") << QSize(200, 120) << QRect(860, 480, 200, 120);
        // The height is the tighter limit: 864 / 1920 = 0.45, so the width is 1080 * 0.45 = 486
        // and the left edge (1920 - 486) / 2 = 717.
        QTest::newRow("upright video") << QSize(1080, 1920) << QRect(717, 108, 486, 864);
        // A video without a size gives a null frame, not an empty one placed in the middle.
        QTest::newRow("no picture") << QSize(0, 0) << QRect();
    }
    void fitsThePreviewIntoTheScreen() {
        QFETCH(QSize, video);
        QFETCH(QRect, frame);
        QCOMPARE(RecorderView::previewFrame(video, QRect(0, 0, 1920, 1080)), frame);
    }

    void offersTheRecordTypes() {
        MainWindow main;
        RecorderView* tab = main.tab;
        QVERIFY(tab);
        QCOMPARE(tab->typePicker()->offeredTexts(),
                 QStringList({"FULL SCREEN", "WINDOW (Beta)", "REGION"}));
        QCOMPARE(tab->typePicker()->placeholderText(), QString("Select record type"));
        // Nothing is chosen at first, which is why the placeholder matters: the member has to pick
        // a type.
        QCOMPARE(tab->typePicker()->currentIndex(), -1);
        QVERIFY(!tab->windowPicker()->isVisible());
        QCOMPARE(tab->recordButton()->text(), QString("Start Recording "));
        main.chooseType("FULL SCREEN");
        QCOMPARE(main.recorder->getRecordType(), QString("FULL SCREEN"));
        QVERIFY(!tab->windowPicker()->isVisible());
        // The list type is spelled out because the four controls have different classes and share
        // only the QWidget base.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 tab->typePicker(), tab->windowPicker(), tab->refreshButton(), tab->recordButton()}) {
            QVERIFY(!control->accessibleName().isEmpty());
        }
    }

    void selectsTheFirstListedWindow() {
        MainWindow main;
        // A connection of its own makes these windows belong to another client than the app under
        // test.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        std::vector<std::unique_ptr<ForeignWindow>> windows;
        QList<xcb_window_t> ids;
        for (const char* name : {"Editor", "Browser", "Terminal"}) {
            windows.push_back(std::make_unique<ForeignWindow>(connection));
            windows.back()->setText("_NET_WM_NAME", "UTF8_STRING", QByteArray(name) + " window");
            // WM_CLASS holds two strings, each ended by a zero byte: the instance and the class,
            // here "editor" and "Editor". The picker's text puts the class before the title,
            // giving "Editor: Editor window".
            windows.back()->setText("WM_CLASS", "STRING", QByteArray(name).toLower() + '\0' + name + '\0');
            ids << windows.back()->id();
        }
        {
            ClientList clients(connection);
            clients.set(ids);
            main.chooseType("WINDOW (Beta)");
            QVERIFY(main.tab->windowPicker()->isVisible());
            // The list arrives some time after the type is chosen, so it is polled for; once it is
            // there, its first entry must already be the selected one.
            QTRY_COMPARE(main.recorder->windowList().size(), 3);
            QCOMPARE(main.recorder->windowSelected().windowID, qint64(ids.first()));
            QCOMPARE(main.tab->windowPicker()->currentText(), QString("Editor: Editor window"));

            // An empty list leaves the list and the choice as they were.
            main.tab->windowPicker()->setFocus();
            // Moves to the second window, so that a refresh falling back to the first entry would
            // be noticed below.
            QTest::keyClick(main.tab->windowPicker(), Qt::Key_Down);
            QCOMPARE(main.recorder->windowSelected().windowID, qint64(ids.at(1)));
            clients.set({});
            main.tab->refreshButton()->click();
            // A fixed wait, because no change is expected and there is nothing to poll for; it
            // gives the refresh time to do its work.
            QTest::qWait(300);
            QCOMPARE(main.recorder->windowList().size(), 3);
            QCOMPARE(main.recorder->windowSelected().windowID, qint64(ids.at(1)));
        }
        // The windows were made on this connection, so they go before it is closed.
        windows.clear();
        xcb_disconnect(connection);
    }

    void ignoresTheRecordButton_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("no type chosen") << "" << false;
        // The type alone is not enough: a window recording also needs a selected window, and this
        // row never picks one.
        QTest::newRow("window type, no window") << "WINDOW (Beta)" << false;
        QTest::newRow("waiting for the last file") << "FULL SCREEN" << true;
    }
    void ignoresTheRecordButton() {
        QFETCH(QString, type);
        QFETCH(bool, waiting);
        MainWindow main;
        // Set directly on the controller, as the picker offers no entry for the empty type of the
        // first row.
        main.recorder->setRecorderType(type);
        main.recorder->setIsAnnonationProccess(waiting);
        // The busy box shows exactly while the last file is awaited.
        QCOMPARE(main.tab->busyBox()->isVisible(), waiting);
        main.tab->recordButton()->click();
        // Leaves time for a wrongly begun start to show itself in the route, the path or the
        // window size.
        QTest::qWait(200);
        QCOMPARE(Router::instance().currentRoute(), QString("/main"));
        // An empty path shows that the press did not even get as far as naming a file.
        QVERIFY(main.recorder->recorderPath().isEmpty());
        QCOMPARE(main.window.size(),
                 QSize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight));
    }

    void clearsTheTimeAtStop() {
        MainWindow main;
        main.recorder->setIsRecording(true);
        // Waits for the first tick. The label is compared right after it, well within the second
        // before the next one.
        QTRY_COMPARE(main.recorder->elapsedSeconds(), 1);
        QVERIFY(main.tab->timeLabel()->isVisible());
        QCOMPARE(main.tab->timeLabel()->text(), QString("00 : 01"));
        QCOMPARE(main.tab->recordButton()->text(), QString("Stop Recording"));
        main.recorder->setIsRecording(false);
        // Checked without a wait: the time has to be back at zero when the setter returns.
        QCOMPARE(main.recorder->elapsedSeconds(), 0);
        QVERIFY(!main.tab->timeLabel()->isVisible());
        // Longer than one tick, so a timer left running would have counted to 1 by now.
        QTest::qWait(1200);
        QCOMPARE(main.recorder->elapsedSeconds(), 0);
    }

    void recordsTheWholeScreen() {
        MainWindow main;
        main.chooseType("FULL SCREEN");
        // Made before the recording, because the preview may open while record() is still waiting
        // for the file.
        QSignalSpy previews(main.tab, &RecorderView::previewOpened);
        const double seconds = main.record(2000);
        // A negative answer fails here and is printed, which tells the step that went wrong.
        QVERIFY2(seconds > 0, qPrintable(QString::number(seconds)));
        QCOMPARE(Router::instance().currentRoute(), QString("/main"));
        QCOMPARE(main.window.size(), QSize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight));

        const MediaInfo info = MediaProbe::probe(main.recorder->recorderPath());
        QCOMPARE(info.status, MediaInfo::Status::Ok);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize video(info.width, info.height);
        // The video is measured in device pixels, so the screen's logical size is multiplied by
        // its pixel ratio before it is rounded down to even sides.
        QCOMPARE(video, evenSize(screen->size() * screen->devicePixelRatio()));
        // The recording ran for at least 2 s, so a video of 1 s or less has lost too much. The
        // half second on top allows for frames taken before the clock was started.
        QVERIFY2(info.durationSeconds > 1.0 && info.durationSeconds <= seconds + 0.5,
                 qPrintable(QString("%1 s of video in %2 s").arg(info.durationSeconds).arg(seconds)));
        // The frame is worked out from the available geometry, without panels, and not from the
        // full screen used for the video size.
        QCOMPARE(main.tab->lastPreviewFrame(),
                 RecorderView::previewFrame(video, screen->availableGeometry()));
        QVERIFY(main.tab->overlayNotice()->isHidden());
        QCOMPARE(previews.count(), 1);
        // The signal's second argument is the path of the file shown.
        QCOMPARE(previews.first().at(1).toString(), main.recorder->recorderPath());
        QVERIFY(!main.notices.notices.join(',').contains("File not found"));
        QVERIFY(!main.tab->busyBox()->isVisible());
    }

    // A desktop that cannot keep a window above the others (Wayland without sway): the tab
    // says so before the start, counts down itself, keeps the window as it is and stops from
    // its own button.
    void recordsWithoutTheOverlayWhereTheDesktopCannotKeepIt() {
        // Set before the window is built, since the notice is expected as soon as the tab shows.
        qputenv("TANDREL_RECORDING_OVERLAY", "off");
        // Removes the variable even when a failed check leaves the test early; otherwise the
        // following tests would run without the overlay as well.
        const auto restore = qScopeGuard([] { qunsetenv("TANDREL_RECORDING_OVERLAY"); });
        MainWindow main;
        QVERIFY(main.tab->overlayNotice()->isVisible());
        main.chooseType("FULL SCREEN");
        QSignalSpy previews(main.tab, &RecorderView::previewOpened);
        main.tab->recordButton()->click();
        // The label that later shows the elapsed time shows the countdown first, beginning at 3.
        QTRY_COMPARE(main.tab->timeLabel()->text(), QString("3"));
        QVERIFY(main.tab->timeLabel()->isVisible());
        QCOMPARE(Router::instance().currentRoute(), QString("/main"));
        QTRY_VERIFY_WITH_TIMEOUT(main.recorder->isRecording(), 6000);
        QCOMPARE(Router::instance().currentRoute(), QString("/main"));
        QCOMPARE(main.window.size(), QSize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight));
        // The window stays in view as well as in size, as the member needs its button to stop.
        QVERIFY(!WindowManager::instance().isFullyTransparent());
        QTest::qWait(1500);
        QCOMPARE(main.tab->recordButton()->text(), QString("Stop Recording"));
        QSignalSpy settled(main.tab, &RecorderView::recordingSettled);
        // The same button that started the recording ends it, since there is no overlay to do so.
        main.tab->recordButton()->click();
        QVERIFY(settled.wait(15000));
        QCOMPARE(main.tab->recordButton()->text(), QString("Start Recording "));
        const MediaInfo info = MediaProbe::probe(main.recorder->recorderPath());
        QCOMPARE(info.status, MediaInfo::Status::Ok);
        QVERIFY2(info.durationSeconds > 1.0, qPrintable(QString::number(info.durationSeconds)));
        QCOMPARE(previews.count(), 1);
    }

    void recordsOneWindow() {
        MainWindow main;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        auto target = std::make_unique<ForeignWindow>(connection);
        target->setText("_NET_WM_NAME", "UTF8_STRING", "Slides");
        {
            ClientList clients(connection);
            // The only window listed, so it becomes the selected one without a key press.
            clients.set({target->id()});
            main.chooseType("WINDOW (Beta)");
            QTRY_COMPARE(main.recorder->windowSelected().windowID, qint64(target->id()));
            const double seconds = main.record(1500);
            QVERIFY2(seconds > 0, qPrintable(QString::number(seconds)));
        }
        const MediaInfo info = MediaProbe::probe(main.recorder->recorderPath());
        QCOMPARE(info.status, MediaInfo::Status::Ok);
        // The size of the foreign window, not of the screen: both sides are even and small, so
        // neither the video nor the preview changes them.
        QCOMPARE(QSize(info.width, info.height), QSize(200, 120));
        QCOMPARE(main.tab->lastPreviewFrame().size(), QSize(200, 120));
        target.reset();
        xcb_disconnect(connection);
    }

    void tellsOfAWindowGoneBeforeTheStart() {
        MainWindow main;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        auto target = std::make_unique<ForeignWindow>(connection);
        {
            ClientList clients(connection);
            clients.set({target->id()});
            main.chooseType("WINDOW (Beta)");
            // The window has to be selected while it still exists; it is destroyed only after
            // this.
            QTRY_COMPARE(main.recorder->windowSelected().windowID, qint64(target->id()));
        }
        // The list changed after it was shown: the window closed.
        target->destroy();
        main.tab->recordButton()->click();
        // The wait has to cover whatever countdown comes before the failed start as well as the
        // notice itself.
        QTRY_VERIFY_WITH_TIMEOUT(main.notices.notices.join(',').contains("Cannot start record"),
                                 8000);
        QVERIFY(main.notices.notices.join(',').contains("The chosen window has closed"));
        // The failed start has to undo what the press did: back to the main page, at the full
        // window size, with no recording state and no file.
        QTRY_COMPARE(Router::instance().currentRoute(), QString("/main"));
        QCOMPARE(main.window.size(), QSize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight));
        QVERIFY(!main.recorder->isRecording());
        QVERIFY(!QFile::exists(main.recorder->recorderPath()));
        target.reset();
        xcb_disconnect(connection);
    }

    // The recorded window closes: the recording ends there as after a Stop, says why, and the
    // file recorded until then opens in its preview.
    void endsWhenTheRecordedWindowCloses() {
        MainWindow main;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        auto target = std::make_unique<ForeignWindow>(connection);
        // Both spies are made before the start, because this recording ends without a click the
        // test could time.
        QSignalSpy previews(main.tab, &RecorderView::previewOpened);
        QSignalSpy settled(main.tab, &RecorderView::recordingSettled);
        {
            ClientList clients(connection);
            clients.set({target->id()});
            main.chooseType("WINDOW (Beta)");
            QTRY_COMPARE(main.recorder->windowSelected().windowID, qint64(target->id()));
            main.tab->recordButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(main.recorder->isRecording(), 6000);
            // Long enough for the finished file to pass the check for more than one second below.
            QTest::qWait(1500);
            target->destroy();
            // Nothing is clicked here: the recorder itself has to notice the closed window within
            // three seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!main.recorder->isRecording(), 3000);
        }
        QCOMPARE(main.recorder->elapsedSeconds(), 0);
        QTRY_COMPARE(Router::instance().currentRoute(), QString("/main"));
        QVERIFY2(main.notices.notices.join(',').contains("The recorded window was closed"),
                 qPrintable(main.notices.notices.join(',')));
        QVERIFY(settled.wait(15000));
        QCOMPARE(main.window.size(), QSize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight));
        // Exactly one preview, so the end by the closed window is not handled a second time as a
        // Stop.
        QCOMPARE(previews.count(), 1);
        const MediaInfo info = MediaProbe::probe(main.recorder->recorderPath());
        QCOMPARE(info.status, MediaInfo::Status::Ok);
        QVERIFY2(info.durationSeconds > 1.0, qPrintable(QString::number(info.durationSeconds)));
        target.reset();
        xcb_disconnect(connection);
    }

    // What a recording cut off by the end of the program left is offered at the next start:
    // Open makes it a finished file in its preview, Delete removes it; nothing hidden stays.
    void offersAnInterruptedRecording_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("Open") << true;
        QTest::newRow("Delete") << false;
    }
    void offersAnInterruptedRecording() {
        QFETCH(bool, open);
        QString folder;
        // The documents folder is known only once the session exists, so the callback fills in
        // `folder` while MainWindow is being built, and the reference stays valid for the checks
        // below.
        MainWindow main([&folder](const QString& documents) {
            folder = documents + "/tandrel/recorder";
            leaveInterruptedRecording(folder, "recorder-1.mp4");
        });
        // A failed check in the helper or the constructor returns only from there, so it is caught
        // here before the tab is used.
        QVERIFY(!QTest::currentTestFailed());
        InterruptedRecordingOffer* offer = main.tab->interruptedOffer();
        QTRY_VERIFY(offer->dialog() && offer->dialog()->isVisible());
        QCOMPARE(offer->dialog()->text(), QString("A recording was interrupted"));
        QSignalSpy answered(offer, &InterruptedRecordingOffer::answered);
        QSignalSpy previews(main.tab, &RecorderView::previewOpened);
        (open ? offer->openButton() : offer->deleteButton())->click();
        QVERIFY(answered.wait(15000));
        // The offer lets go of its dialog once it is answered.
        QVERIFY(!offer->dialog());
        const QString file = folder + "/recorder-1.mp4";
        // Hidden entries are listed too, so a leftover ".recorder-1.mp4.part" would fail either
        // row.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 open ? QStringList{"recorder-1.mp4"} : QStringList{});
        if (open) {
            // The preview may open slightly after the answer is reported, so it is polled for.
            QTRY_COMPARE(previews.count(), 1);
            QCOMPARE(previews.first().at(1).toString(), file);
            const MediaInfo info = MediaProbe::probe(file);
            QCOMPARE(info.status, MediaInfo::Status::Ok);
            // The copy was taken about 2.5 s into a recording; the bound is lower because only
            // fragments already written can be recovered.
            QVERIFY2(info.durationSeconds > 0.9, qPrintable(QString::number(info.durationSeconds)));
        }
        QCOMPARE(previews.count(), open ? 1 : 0);
    }

    // The disk fills while recording: the recording ends there by itself, as after a Stop.
    void tellsOfAFullDisk() {
        MainWindow main;
        main.chooseType("FULL SCREEN");
        {
            // A limit on file size stands in for the full disk: writes fail once the file reaches
            // it. The block keeps the limit to the recording itself.
            tandrel::test::FileSizeLimit fullDisk(4 * 1024);
            QVERIFY(fullDisk.isActive());
            QSignalSpy settled(main.tab, &RecorderView::recordingSettled);
            main.tab->recordButton()->click();
            // No stop is pressed, so the wait covers the countdown, the failing write and the end
            // the recording makes by itself.
            QVERIFY(settled.wait(20000));
        }
        QCOMPARE(Router::instance().currentRoute(), QString("/main"));
        // Logged notices have the form "title|text", so this matches the two together.
        QVERIFY2(main.notices.notices.join(',').contains(
                     "Recording failed|The recording could not be written"),
                 qPrintable(main.notices.notices.join(',')));
        const QFileInfo file(main.recorder->recorderPath());
        QVERIFY(!file.exists());
        // Neither the finished file nor a hidden partial one may stay behind, and with no file
        // there is no list entry and no preview.
        QCOMPARE(file.dir().entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(main.recorder->files().empty());
        QVERIFY(main.tab->lastPreviewFrame().isNull());
    }

    void keepsTheSoundChoice_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("microphoneRow");
        // The row is expected for the sources that include a microphone, alone or with the
        // desktop.
        QTest::newRow("microphone") << "microphone" << true;
        QTest::newRow("desktop") << "desktop" << false;
        QTest::newRow("both") << "both" << true;
        QTest::newRow("none") << "none" << false;
    }

    void keepsTheSoundChoice() {
        QFETCH(QString, source);
        QFETCH(bool, microphoneRow);
        MainWindow main;
        QCOMPARE(main.recorder->soundSource(), QString("none"));
        QVERIFY(!main.tab->soundPicker()->microphoneBox()->isVisible());
        // "none" is already the value at the start, so that row goes through "desktop" first; the
        // return to "none" is then a real change that has to be stored.
        main.chooseSound(source == "none" ? "desktop" : source);
        main.chooseSound(source);
        QCOMPARE(main.recorder->soundSource(), source);
        QCOMPARE(main.tab->soundPicker()->microphoneBox()->isVisible(), microphoneRow);
        // The entry has to be in the box right after the key press, with no wait and no closing of
        // the window.
        const auto stored = StorageBox::open().read("recordSound");
        QVERIFY(stored && stored->is_object());
        QCOMPARE(QString::fromStdString((*stored)["source"].get<std::string>()), source);
        // A controller made later (the next start) finds it in the box.
        QCOMPARE(RecorderController().soundSource(), source);
    }

    void readsABadSoundEntryAsNoSound_data() {
        QTest::addColumn<QString>("entry");
        // The rows are all valid JSON, so they get past the parser and test the controller's own
        // checks: the wrong outer type, a source it does not know, and a source of the wrong type.
        QTest::newRow("not an object") << R"(7)";
        QTest::newRow("unknown source") << R"({"source": "radio", "microphone": "mic"})";
        QTest::newRow("source not a text") << R"({"source": 1})";
    }

    void readsABadSoundEntryAsNoSound() {
        QFETCH(QString, entry);
        AppSession session;
        // Written before the controller is built, which reads the stored choice on construction.
        StorageBox::open().write("recordSound", Json::parse(entry.toStdString()));
        RecorderController recorder;
        QCOMPARE(recorder.soundSource(), QString("none"));
    }

    void listsAndMetersTheMicrophones() {
        // Declared before the window, so the sound server outlives everything that listens to it.
        SoundServer server;
        QVERIFY(server.isRunning());
        // The answer lists the modules loaded for the headset, which the test needs later to
        // unplug it.
        const std::optional<QStringList> headset = server.plugHeadset(SoundServer::kMicrophoneHz);
        QVERIFY(headset);
        MainWindow main;
        main.chooseSound("microphone");
        QComboBox* microphones = main.tab->soundPicker()->microphoneBox();
        // The two are the default microphone and the plugged headset; the list is filled some time
        // after the sound is chosen.
        QTRY_COMPARE(microphones->count(), 2);
        // The default one first, and chosen.
        QCOMPARE(microphones->itemData(0).toString(), QString("mic"));
        QCOMPARE(microphones->currentIndex(), 0);
        QCOMPARE(main.recorder->soundMicrophone(), QString("mic"));
        QVERIFY(!microphones->itemText(1).isEmpty());
        LevelMeter* meter = main.tab->soundPicker()->meter();
        QTRY_VERIFY(meter->value() > 80);  // the sine at half of full scale, -6 dB

        microphones->setFocus();
        // A change made by key has to reach the controller at once and the storage too, which the
        // new controller on the line after next shows.
        QTest::keyClick(microphones, Qt::Key_Down);
        QCOMPARE(main.recorder->soundMicrophone(), QString("headset"));
        QCOMPARE(RecorderController().soundMicrophone(), QString("headset"));
        // Pulled out: the meter falls silent.
        for (const QString& module : *headset) {
            server.pactl({"unload-module", module});
        }
        // The level has to drop to zero although the headset is still the chosen microphone,
        // instead of staying at its last value.
        QTRY_COMPARE(meter->value(), 0);

        main.chooseSound("none");
        QVERIFY(!microphones->isVisible());
    }

    void recordsWithSoundAndShowsItsLevel() {
        // Declared before the window for the same reason as above: the recording must end before
        // its sound source does.
        SoundServer server;
        QVERIFY(server.isRunning());
        MainWindow main;
        main.chooseType("FULL SCREEN");
        main.chooseSound("microphone");
        main.tab->recordButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(main.recorder->isRecording(), 6000);
        OnRecordingView* overlay = main.overlay();
        // The overlay is null if another page is shown, so it is checked before its meter is
        // touched.
        QVERIFY(overlay && overlay->soundMeter()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(overlay->soundMeter()->value() > 80, 3000);
        // Records some sound after the level was seen, so that the file has audio to encode.
        QTest::qWait(1000);
        QSignalSpy settled(main.tab, &RecorderView::recordingSettled);
        overlay->stopButton()->click();
        QVERIFY(settled.wait(15000));

        QProcess probe;
        // Selects audio streams only and prints just the codec name, without a section prefix. A
        // file without sound prints nothing and fails the comparison; with one audio stream the
        // output is the bare "aac".
        probe.start("ffprobe", {"-v", "error", "-select_streams", "a", "-show_entries",
                                "stream=codec_name", "-of", "csv=p=0", main.recorder->recorderPath()});
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QString("aac"));
    }

    void tellsOfNoDisplayAccess() {
        MainWindow main;
        const QByteArray display = qgetenv("DISPLAY");
        // Changed only after the window is up: Qt keeps the connection it already has, while a
        // connection opened from now on by the default name goes to a display that is not there.
        qputenv("DISPLAY", ":4711");
        main.chooseType("WINDOW (Beta)");
        QTRY_VERIFY(main.notices.notices.join(',').contains("Window list|The screen cannot be reached"));
        qputenv("DISPLAY", display);
        // Zero means that no window is selected.
        QCOMPARE(main.recorder->windowSelected().windowID, qint64(0));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// code has to be included at the end.
QTEST_MAIN(RecordingTest)
#include "recording_test.moc"
