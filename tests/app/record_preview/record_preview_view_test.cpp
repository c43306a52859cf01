/*
 * Runs the recording preview on real video files and on broken ones, and checks what it plays,
 * what it says and which buttons it offers. The fixtures are made once in a shared temporary
 * folder, and each test builds its own view from launch arguments. A view does its work after it
 * is shown, so the tests create a spy on started before show() and wait for it before looking at
 * the result. Player state arrives later still, which is why much of it is polled. The last test
 * puts the view behind the router to follow the way to the annotation page and back.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/modules/main/views/annonation_video_view.h"
#include "app/modules/main/views/record_preview_view.h"
#include "app/modules/main/widget/record_preview/seek_bar.h"
#include "platform/player/media_player.h"
#include "platform/player/video_output.h"
#include "platform/multi_window.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/router_host.h"
#include "test_video.h"

using namespace tandrel;

namespace {

// Player times are in microseconds, so one second is 1000000.
constexpr qint64 kSecond = 1000000;

Json launch(const QString& path) {
    return Json{{"recorderPath", toStd(path)}, {"type", "RECORD"}};
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Closer than a tenth of a second: 4.95 s counts as 5 s, 4.9 s no longer does.
bool near(qint64 a, qint64 b) {
    return qAbs(a - b) < kSecond / 10;
}

}  // namespace

class RecordPreviewViewTest : public QObject {
    Q_OBJECT

  private slots:
    // The files made here are shared by the tests below, so a test that deletes or adds files
    // works on a copy elsewhere or under another name.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(testing::makeTestVideo(path("clip.mp4"), 12.0, {160, 120}),
                 "ffmpeg is needed to make the video fixtures");
        QVERIFY(testing::makeTruncatedVideo(path("truncated.mp4")));
        writeFile(path("empty.mp4"), {});
        // Broken files keep the .mp4 ending, so the reason shown has to come from the content and
        // not from the name.
        writeFile(path("notes.mp4"), "a shopping list, not a film\n");
        QImage still(64, 48, QImage::Format_RGB32);
        still.fill(Qt::darkBlue);
        QVERIFY(still.save(path("still.png")));
        // A folder named like a video: the path exists but is not a file.
        QVERIFY(QDir(dir_.path()).mkdir("folder.mp4"));
    }

    void playsTheRecording() {
        RecordPreviewView view(launch(path("clip.mp4")), 4);
        QCOMPARE(view.recordingPath(), QString());  // until the screen starts
        // Created before show(), or a start during show() would be missed and the wait would run
        // out.
        QSignalSpy started(&view, &RecordPreviewView::started);
        view.resize(1280, 720);
        view.show();
        QVERIFY(started.wait(10000));
        QCOMPARE(view.recordingPath(), path("clip.mp4"));
        QCOMPARE(view.annotationPath(), QString());
        QVERIFY(view.problemText().isEmpty());
        QVERIFY(view.output() && view.output()->isReady());
        QTRY_VERIFY(view.player()->isPlaying());
        QTRY_COMPARE(view.seekBar()->durationText(), QString("00:12"));
        QVERIFY(view.uploadButton()->isEnabled());
        QVERIFY(view.deleteButton()->isEnabled());
        QVERIFY(view.annotateButton()->isEnabled());
        // The video fills its card, 32 units in from the window's sides.
        const QRect card(view.output()->mapTo(&view, QPoint(0, 0)), view.output()->size());
        // Both gaps are about 33 pixels. QRect::right() is left + width - 1, so the right side
        // comes out one higher: a card from 33 to 1246 in a 1280 wide window gives 1280 - 1246 =
        // 34.
        QVERIFY2(qAbs(card.left() - 33) <= 1 && qAbs(view.width() - card.right() - 34) <= 2,
                 qPrintable(QString("%1 %2").arg(card.left()).arg(card.right())));
        // A button showing just an icon has nothing else for a screen reader to say, so a missing
        // name fails with the button's object name.
        for (QToolButton* button : view.findChildren<QToolButton*>()) {
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        }
    }

    void saysWhyAFileCannotBePlayed_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("truncated") << "truncated.mp4" << "can't be played";
        QTest::newRow("empty") << "empty.mp4" << "empty";
        QTest::newRow("text") << "notes.mp4" << "can't be played";
        QTest::newRow("still picture") << "still.png" << "not a video";
        QTest::newRow("folder") << "folder.mp4" << "not a recording file";
        QTest::newRow("missing") << "missing.mp4" << "no longer exists";
        QTest::newRow("no path") << "" << "No recording";
    }
    // Whatever the reason, the view still starts. Upload and annotate are off because there is
    // nothing usable to work on, while Delete stays on so that a broken recording can be removed.
    void saysWhyAFileCannotBePlayed() {
        QFETCH(QString, name);
        QFETCH(QString, words);
        // The row without a name passes an object with no recorderPath at all, not one with an
        // empty path.
        RecordPreviewView view(name.isEmpty() ? Json::object() : launch(path(name)), 5);
        QSignalSpy started(&view, &RecordPreviewView::started);
        view.resize(1000, 640);
        view.show();
        QVERIFY(started.wait(10000));
        // The reason may come after started, since some faults show up when the player tries the
        // file.
        QTRY_VERIFY_WITH_TIMEOUT(view.problemText().contains(words), 5000);
        QVERIFY(!view.uploadButton()->isEnabled());
        QVERIFY(!view.annotateButton()->isEnabled());
        QVERIFY(view.deleteButton()->isEnabled());
        QCOMPARE(view.seekBar()->durationText(), QString("00:00"));
        QTRY_VERIFY(!view.player()->isPlaying());
    }

    void saysSoWhenTheFileIsDeletedWhileShown() {
        const QString copy = path("deleted.mp4");
        // QFile::copy never overwrites, so a leftover copy has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(path("clip.mp4"), copy));
        RecordPreviewView view(launch(copy), 6);
        QSignalSpy started(&view, &RecordPreviewView::started);
        view.show();
        QVERIFY(started.wait(10000));
        // No problem may be shown yet, otherwise the text awaited below would not prove that the
        // deletion was noticed.
        QVERIFY(view.problemText().isEmpty());
        // The file goes away behind the view's back; the view has to find out by itself within 5
        // seconds.
        QVERIFY(QFile::remove(copy));
        QTRY_VERIFY_WITH_TIMEOUT(view.problemText().contains("deleted"), 5000);
        QVERIFY(!view.uploadButton()->isEnabled());
        QVERIFY(view.deleteButton()->isEnabled());
        QTRY_VERIFY(!view.player()->isPlaying());
    }

    // Upload and Delete that did not happen keep the window and say where the file is: this
    // process is a main window with no handler (nobody signed in), and the file under /proc
    // cannot be removed by any user.
    void notTakenOrNotDeletedKeepsTheWindow_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("upload nobody takes")
            << path("clip.mp4") << "upload"
            << "The main window cannot upload now (sign in first); your recording stays at " + path("clip.mp4");
        QTest::newRow("delete that fails")
            << "/proc/self/status" << "delete"
            << "Your recording could not be deleted (Operation not permitted); it stays at /proc/self/status";
    }
    void notTakenOrNotDeletedKeepsTheWindow() {
        QFETCH(QString, file);
        QFETCH(QString, button);
        QFETCH(QString, text);
        // MultiWindow is one object for the whole process, so the handler is cleared before the
        // view can use it.
        MultiWindow::instance().setMethodHandler({});
        RecordPreviewView view(launch(file), 8);
        QSignalSpy started(&view, &RecordPreviewView::started);
        view.show();
        QVERIFY(started.wait(10000));
        // The spy starts after the screen does, so the first notice it records belongs to the
        // click and not to loading.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        QToolButton* pressed = button == "upload" ? view.uploadButton() : view.deleteButton();
        // click() does nothing on a disabled button, so the test waits until the action is
        // offered.
        QTRY_VERIFY_WITH_TIMEOUT(pressed->isEnabled(), 10000);
        pressed->click();
        QTRY_VERIFY(!notices.isEmpty());
        QCOMPARE(notices.first().at(1).toString(), text);
        QVERIFY(QFileInfo(file).isFile());
        // The button has to come back after the failure, so that the user can try again.
        QTRY_VERIFY(pressed->isEnabled());
    }

    // Follows one path through the 12 s clip: 0, 5, 10, back to 5, then the end. Each position is
    // awaited before the next key, because a seek takes time and the next step counts from where
    // the player is.
    void keysPlaySeekAndJump() {
        RecordPreviewView view(launch(path("clip.mp4")), 7);
        QSignalSpy started(&view, &RecordPreviewView::started);
        view.resize(1000, 640);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(started.wait(10000));
        MediaPlayer* player = view.player();
        QTRY_VERIFY(player->isPlaying());
        // Keys go where a user's would: to the focused child, or to the view itself when nothing
        // has focus.
        QWidget* focus = view.focusWidget() ? view.focusWidget() : &view;

        // Paused first, since a running clip would move away from the positions compared below.
        QTest::keyClick(focus, Qt::Key_Space);
        QTRY_VERIFY(!player->isPlaying());
        QTest::keyClick(focus, Qt::Key_Home);
        QTRY_VERIFY(near(player->position(), 0));
        QTest::keyClick(focus, Qt::Key_Right);
        QTRY_VERIFY(near(player->position(), 5 * kSecond));
        QTest::keyClick(focus, Qt::Key_Right);
        QTRY_VERIFY(near(player->position(), 10 * kSecond));
        QTest::keyClick(focus, Qt::Key_Left);
        QTRY_VERIFY(near(player->position(), 5 * kSecond));
        QTest::keyClick(focus, Qt::Key_End);
        // The player may stop on the last frame, a little before 12 s, so no exact end is asked
        // for.
        QTRY_VERIFY(player->position() > 11 * kSecond);
        QTest::keyClick(focus, Qt::Key_Space);
        QTRY_VERIFY(player->isPlaying());  // from the start again
        QTRY_VERIFY(player->position() < 5 * kSecond);
    }

    // The preview has to survive under the annotation page: the same view object is checked again
    // after Esc, still paused, and with no new file beside the recording.
    void annotatesThePausedFrameAndComesBackUnchanged() {
        QTemporaryDir folder;
        const QString recording = folder.filePath("Record-9.mp4");
        QVERIFY(QFile::copy(path("clip.mp4"), recording));
        // Filled in by the route's page builder below, so it is valid once the router has built
        // "/".
        RecordPreviewView* view = nullptr;
        // The router is shared by the whole process, so routes and pages from earlier use are
        // dropped first.
        Router::instance().reset();
        Router::instance().setRoutes({
            {"/", [&](const QVariant&) { return view = new RecordPreviewView(launch(recording), 8); }, {}},
            {"/recorder-annonation", AnnonationVideoView::page(), {}},
        });
        RouterHost host;
        host.resize(1000, 640);
        host.show();
        Router::instance().offAllNamed("/");
        QVERIFY(view);
        QSignalSpy started(view, &RecordPreviewView::started);
        QVERIFY(started.wait(10000));
        // Annotating needs a picture, so the test waits until the output can hand over a frame.
        QTRY_VERIFY_WITH_TIMEOUT(!view->output()->grabFrame().isNull(), 5000);

        view->annotateButton()->click();
        QCOMPARE(Router::instance().currentRoute(), QString("/recorder-annonation"));
        QTRY_VERIFY(!view->player()->isPlaying());
        auto* page = qobject_cast<AnnonationVideoView*>(Router::instance().currentPage());
        QVERIFY(page);
        QVERIFY(!page->frame().isNull());
        // The preview is hidden but not destroyed, which keeps the pointer valid for the checks
        // after coming back.
        QVERIFY(!view->isVisible());

        QTest::keyClick(page->focusWidget() ? page->focusWidget() : page, Qt::Key_Escape);
        QTRY_COMPARE(Router::instance().currentRoute(), QString("/"));
        QVERIFY(view->isVisible());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Record-9.mp4"});
        QVERIFY(!view->player()->isPlaying());
        // The routes hold references to local variables of this test, so they must not stay in the
        // router after it returns.
        Router::instance().reset();
    }

  private:
    // An empty name gives an empty path; the temporary folder would otherwise return its own path.
    QString path(const QString& name) const { return name.isEmpty() ? QString() : dir_.filePath(name); }
    QTemporaryDir dir_;
};

QTEST_MAIN(RecordPreviewViewTest)
#include "record_preview_view_test.moc"
