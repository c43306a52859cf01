// The screenshot road under X: the Screenshoot tab captures the screen, a real preview process
// opens, its Upload reaches the main window's handler, and the stand-in's storage ends up with
// the file's bytes. A preview's Delete removes its file and changes no list.
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include "app/core/utils/sub_window_opener.h"
#include "app/data/data_layer.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/capture_view.h"
#include "app/modules/main/views/main_tab_view.h"
#include "app/modules/main/widget/capture_button.h"
#include "app_session.h"
#include "platform/multi_window.h"
#include "standin_process.h"
#include "test_video.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::StandinProcess;

namespace {

// A copy of one call from a preview, kept so that a test can compare it after the handler has
// returned.
struct Message {
    QString method;
    Json arguments;
};

// A file that can't be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A preview window's frame once the X server shows it: 1280 × 720 unless told, centred.
QRect previewFrame(QSize size = {1280, 720}) {
    // Works out where a centred window should lie, leaving out space taken by panels. On a free
    // 1920 by 1080 screen a 1280 by 720 window starts at 320, 180.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(screen.center());
    return frame;
}

// The preview lives in another process, so the X server is asked for its windows. The match is by
// geometry alone, for example "1280x720+320+180", so the size passed must be the one the preview
// was opened with. If xwininfo prints nothing the answer is false.
bool previewMapped(QSize size = {1280, 720}) {
    const QRect frame = previewFrame(size);
    QProcess tree;
    tree.start("xwininfo", {"-root", "-children"});
    tree.waitForFinished(5000);
    return QString::fromUtf8(tree.readAllStandardOutput())
        .contains(QStringLiteral("%1x%2+%3+%4")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(frame.x())
                      .arg(frame.y()));
}

// A click on the preview's bar: Upload is its first button, Delete its second.
void clickBarButton(int position, QSize size = {1280, 720}) {
    const QRect frame = previewFrame(size);
    // Buttons are 96 pixels apart, the first centred on 58. For a window at 320, 180 position 0
    // clicks at 378, 210 and position 1 at 474, 210.
    const QPoint point(frame.x() + 58 + position * 96, frame.y() + 30);
    // Moves the real pointer, since a QTest click can't reach a window of another process. The
    // call waits for xdotool to finish.
    QProcess::execute("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()),
                                  "click", "1"});
}

}  // namespace

class PreviewRoadTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<StandinProcess> standin_;
    QByteArray token_;
    QString memberId_;
    std::vector<Message> messages_;

    // Records every message, then hands it to the tab view as its own handler would.
    void listen(MainTabView* view) {
        // The handler belongs to the process-wide MultiWindow and holds a bare pointer to the
        // view. Each test therefore calls this again with its own tabs before it opens a preview.
        MultiWindow::instance().setMethodHandler(
            [this, view](const MultiWindow::MethodCall& call, qint64) {
                // Recorded first, so the message is on the list even while the tab view is still
                // working on it.
                messages_.push_back({call.method, call.arguments});
                view->_handleMethodCallback(call.method, call.arguments);
                return true;
            });
    }

  private slots:
    void initTestCase() {
        // Previews are started as processes of this program, so it has to be set before one is
        // opened.
        MultiWindow::instance().setExecutable(QStringLiteral(TANDREL_BIN));
        standin_ = std::make_unique<StandinProcess>();
        QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
        const auto reply = standin_->request(
            "POST", QStringLiteral("//api/v3/sign_in?email=%1&password=%2")
                        .arg(StandinProcess::kDemoEmail, StandinProcess::kDemoPassword));
        QCOMPARE(reply.status, 200);
        // The token comes from a reply header but the member id from the body. The id is needed
        // later to find uploaded files in storage.
        token_ = reply.header("token");
        memberId_ = toQt(reply.json()["message"]["user"].value("id", ""));
        QVERIFY(!token_.isEmpty());
    }

    void init() { messages_.clear(); }

    // A preview a failed case left open would outlive the test and hold its output open.
    void cleanup() {
        // Tries ids 1 to 15, whether or not a window is open under them. The wait afterwards lets
        // the event loop run while the processes end.
        for (qint64 id = 1; id < 16; ++id) {
            MultiWindow::instance().close(id);
        }
        QTest::qWait(200);
    }

    void fullScreenShotIsUploadedFromItsPreview() {
        AppSession session(standin_->origin());
        // Stored before the tabs are built, so they start with a signed-in session.
        QVERIFY(AppSession::storeToken(token_));
        MainTabView tabs;
        listen(&tabs);
        tabs.resize(450, 520);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        auto* capture = qobject_cast<CaptureView*>(tabs.bodies()->widget(1));
        QVERIFY(capture);
        auto controller = findController<CaptureController>();

        // Nothing happens before a type is chosen.
        capture->startButton()->click();
        // That no window appears can't be polled for, so the test gives it a fixed time to show
        // up.
        QTest::qWait(300);
        QVERIFY(!previewMapped());

        capture->typePicker()->setFocus();
        QTest::keyClick(capture->typePicker(), Qt::Key_Down);  // the first entry: Full Screen
        QTRY_COMPARE(controller->getCaptureType(), QStringLiteral("Full Screen"));
        // Set up before the click, or a signal sent during the click would be missed.
        QSignalSpy opened(capture, &CaptureView::previewOpened);
        capture->startButton()->click();
        QVERIFY(opened.wait(15000));
        // The path of the shot is the signal's second argument.
        const QString shot = opened.first().at(1).toString();
        QVERIFY(shot.startsWith(session.documents() + "/tandrel/screenshoot/screenshoot-"));
        QCOMPARE(QImage(shot).size(), QGuiApplication::primaryScreen()->geometry().size());
        QTRY_VERIFY_WITH_TIMEOUT(previewMapped(), 20000);
        QTest::qWait(300);  // the first frame

        clickBarButton(0);
        QTRY_COMPARE_WITH_TIMEOUT(int(messages_.size()), 1, 15000);
        QCOMPARE(messages_[0].method, QStringLiteral("onUpload"));
        // For a capture both paths name the same file; the recording test expects an empty second
        // path.
        QCOMPARE(messages_[0].arguments,
                 (Json{{"path", toStd(shot)}, {"annonationPath", toStd(shot)}, {"type", "CAPTURE"}}));
        QTRY_VERIFY_WITH_TIMEOUT(!previewMapped(), 15000);  // it closed itself

        QCOMPARE(int(controller->files().size()), 1);
        QCOMPARE(controller->files()[0].filenames, shot);
        QCOMPARE(controller->files()[0].type, QStringLiteral("CAPTURE"));
        QTRY_VERIFY_WITH_TIMEOUT(controller->isUploaded(), 30000);
        // The key is read only after the upload is reported as done, and it completes the storage
        // address below.
        const QString key = controller->files()[0].keys;
        const auto object = standin_->request(
            "GET", QStringLiteral("/storage/tandrel-uploads/uploads/%1/%2").arg(memberId_, key));
        QCOMPARE(object.status, 200);
        // Compares the stored bytes with the file on disk, so an upload that was cut short fails
        // even with status 200.
        QCOMPARE(object.body, readAll(shot));
    }

    // The recording preview sends its file to the Record Videos tab, which stores it.
    void recordingIsUploadedFromItsPreview() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        MainTabView tabs;
        listen(&tabs);
        const QString recording = session.documents() + "/Record-3.mp4";
        QVERIFY(tandrel::testing::makeTestVideo(recording, 2.0));
        // The same size goes to the opener, the window search and the click, because the search
        // and the click both work out the window's place from it.
        const QSize size(1024, 640);

        // Opens the preview directly instead of making a recording first. A positive id means that
        // a window was started.
        QVERIFY(SubWindowOpener::open(Json{{"recorderPath", toStd(recording)}, {"type", "RECORD"}},
                                      size) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(previewMapped(size), 20000);
        QTest::qWait(500);  // the first frame
        clickBarButton(0, size);
        QTRY_COMPARE_WITH_TIMEOUT(int(messages_.size()), 1, 15000);
        QCOMPARE(messages_[0].method, QStringLiteral("onUpload"));
        QCOMPARE(messages_[0].arguments,
                 (Json{{"path", toStd(recording)}, {"annonationPath", ""}, {"type", "RECORD"}}));
        QTRY_VERIFY_WITH_TIMEOUT(!previewMapped(size), 15000);

        // The type "RECORD" must lead the upload to this controller's list, where it is the only
        // entry.
        auto controller = findController<RecorderController>();
        QCOMPARE(int(controller->files().size()), 1);
        QCOMPARE(controller->files()[0].filenames, recording);
        QTRY_VERIFY_WITH_TIMEOUT(controller->isUploaded(), 30000);
        const auto object = standin_->request(
            "GET", QStringLiteral("/storage/tandrel-uploads/uploads/%1/%2")
                       .arg(memberId_, controller->files()[0].keys));
        QCOMPARE(object.status, 200);
        QCOMPARE(object.body, readAll(recording));
    }

    void deleteInAPreviewChangesNoList() {
        // No token is stored, as this test uploads nothing.
        AppSession session(standin_->origin());
        MainTabView tabs;
        listen(&tabs);
        const QString shot = session.documents() + "/screenshoot-7.png";
        QImage image(800, 450, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QVERIFY(image.save(shot));
        // Reads the three list lengths at the moment of the call, so the same lambda gives the
        // state before and after.
        const auto lists = [] {
            return std::vector<size_t>{findController<FileController>()->files().size(),
                                       findController<CaptureController>()->files().size(),
                                       findController<RecorderController>()->files().size()};
        };
        const auto before = lists();

        QVERIFY(SubWindowOpener::open(Json{{"imagePath", toStd(shot)}, {"type", "CAPTURE"}},
                                      SubWindowOpener::kCapturePreviewSize) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(previewMapped(), 20000);
        QTest::qWait(300);
        clickBarButton(1);
        QTRY_COMPARE_WITH_TIMEOUT(int(messages_.size()), 1, 15000);
        QCOMPARE(messages_[0].method, QStringLiteral("onDelete"));
        // The arguments are an empty text, not an object with a path, so the message doesn't say
        // which file was deleted.
        QCOMPARE(messages_[0].arguments, Json(""));
        // Checked without waiting: the preview must have removed the file before it sends its
        // message.
        QVERIFY(!QFile::exists(shot));
        QTRY_VERIFY_WITH_TIMEOUT(!previewMapped(), 15000);
        // Compared only after the window has gone, so a change made while it closes would show as
        // well.
        QCOMPARE(lists(), before);
    }
};

QTEST_MAIN(PreviewRoadTest)
#include "preview_road_test.moc"
