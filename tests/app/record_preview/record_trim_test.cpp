/*
 * Checks cutting a recording and exporting it as a GIF. The seek bar holds the trim marks, set by
 * keys, handles or assistive tools, and Save trimmed and the GIF dialog both take their range from
 * them. The two jobs run in the background and write beside the recording, so the tests wait for
 * signals and then look at the folder. That folder is shared and the tests run in the order
 * declared, so each one removes what it made.
 */
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/modules/main/views/record_preview_view.h"
#include "app/modules/main/widget/record_preview/gif_export_dialog.h"
#include "app/modules/main/widget/record_preview/media_job_panel.h"
#include "app/modules/main/widget/record_preview/seek_bar.h"
#include "app/modules/main/widget/record_preview/trim_handle.h"
#include "platform/player/media_player.h"
#include "test_video.h"

using namespace tandrel;

namespace {

constexpr qint64 kSecond = 1000000;

Json launch(const QString& path) {
    return Json{{"recorderPath", toStd(path)}, {"type", "RECORD"}};
}

}  // namespace

// The trim handles, Save trimmed and Export GIF of the recording preview.
class RecordTrimTest : public QObject {
    Q_OBJECT

  private slots:
    // The numbers here matter further down: open() wants more than 5 s, the trims reach 4.5 s, and
    // a width of 160 leaves the GIF dialog a single choice.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(testing::makeTestVideo(dir_.filePath("clip.mp4"), 6.0, {160, 120}),
                 "ffmpeg is needed to make the video fixture");
    }

    void handlesMarkThePartToKeep() {
        RecordPreviewView view(launch(dir_.filePath("clip.mp4")), 11);
        QVERIFY(open(view));
        SeekBar* bar = view.seekBar();
        TrimHandle* start = bar->trimStartHandle();
        TrimHandle* end = bar->trimEndHandle();
        QCOMPARE(start->accessibleName(), QString("Trim start"));
        QCOMPARE(end->accessibleName(), QString("Trim end"));
        QVERIFY(start->focusPolicy() & Qt::TabFocus);
        QVERIFY(!bar->isTrimmed());
        // Save trimmed needs a trim, while a GIF can be made of the whole recording.
        QVERIFY(!view.saveTrimmedButton()->isEnabled());
        QVERIFY(view.exportGifButton()->isEnabled());

        // I and O at the position shown.
        view.player()->seek(2 * kSecond);
        QTRY_VERIFY(qAbs(view.player()->position() - 2 * kSecond) < kSecond / 10);
        // The shortcuts go to the view, so focus is taken from any child that could use the keys
        // itself.
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_I);
        // The bar may drop the part below a millisecond, so a difference under 1000 microseconds
        // is allowed.
        QVERIFY(qAbs(bar->trimStart() - view.player()->position()) < 1000);
        view.player()->seek(4 * kSecond + kSecond / 2);
        QTRY_VERIFY(qAbs(view.player()->position() - 4.5 * kSecond) < kSecond / 10);
        QTest::keyClick(&view, Qt::Key_O);
        QVERIFY(bar->isTrimmed());
        QVERIFY(view.saveTrimmedButton()->isEnabled());
        // The part kept runs from 2 s to 4.5 s, which is 2.5 s.
        QCOMPARE(bar->keptText(), QString("Kept 00:02.5"));

        // Keys and assistive tools move a handle as a slider.
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Right);
        // One arrow key moves the handle by 0.1 s, here from 2.0 s to 2.1 s.
        QCOMPARE(bar->trimStart(), 2 * kSecond + 100000);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(end);
        QVERIFY(accessible && accessible->valueInterface());
        // Assistive tools see the handle's value in milliseconds, so 3000 becomes 3 s.
        accessible->valueInterface()->setCurrentValue(3000);
        QCOMPARE(bar->trimEnd(), 3 * kSecond);

        // The start cannot pass the end: it stops just before it.
        bar->setTrimStart(5 * kSecond);
        QVERIFY(bar->trimStart() < bar->trimEnd());
        bar->clearTrim();
        QVERIFY(!bar->isTrimmed());
        QVERIFY(!view.saveTrimmedButton()->isEnabled());
    }

    // After the job the view switches to the new file by itself, with the trim marks cleared and
    // the original still on disk.
    void saveTrimmedShowsTheTrimmedFile() {
        const QString original = dir_.filePath("clip.mp4");
        RecordPreviewView view(launch(original), 12);
        QVERIFY(open(view));
        // From 1.25 s to 4 s leaves 2.75 s; the bar drops the fraction and shows 00:02.
        view.seekBar()->setTrimStart(1 * kSecond + kSecond / 4);
        view.seekBar()->setTrimEnd(4 * kSecond);
        // Watching starts before the click, because a short job may be over before the next lines
        // run. That is also why the checks on the running state accept an ended job.
        QSignalSpy ended(&view, &RecordPreviewView::jobEnded);
        view.saveTrimmedButton()->click();
        QVERIFY(view.jobPanel()->isRunning() || ended.count() == 1);
        QVERIFY(!view.uploadButton()->isEnabled() || ended.count() == 1);
        QVERIFY(ended.count() == 1 || ended.wait(60000));
        QVERIFY(view.recordingPath().endsWith("clip-trimmed.mp4"));
        QVERIFY(QFileInfo::exists(original));
        QVERIFY(QFileInfo::exists(view.recordingPath()));
        QVERIFY(!view.seekBar()->isTrimmed());
        QTRY_COMPARE_WITH_TIMEOUT(view.seekBar()->durationText(), QString("00:02"), 10000);
        QVERIFY(view.uploadButton()->isEnabled());
        QVERIFY(QFile::remove(view.recordingPath()));
    }

    void exportsAGifBesideTheRecording() {
        const QString original = dir_.filePath("clip.mp4");
        RecordPreviewView view(launch(original), 13);
        QVERIFY(open(view));
        view.seekBar()->setTrimStart(1 * kSecond);
        view.seekBar()->setTrimEnd(2 * kSecond);
        view.exportGifButton()->click();
        auto* dialog = view.findChild<GifExportDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->widthChoice()->count(), 1);  // the clip is narrower than 640
        QCOMPARE(dialog->rateChoice()->currentData().toInt(), 15);
        // The dialog starts with the range marked on the seek bar.
        QCOMPARE(dialog->options().from, 1 * kSecond);
        QCOMPARE(dialog->options().to, 2 * kSecond);
        QSignalSpy finished(dialog->panel(), &MediaJobPanel::finished);
        dialog->exportButton()->click();
        QVERIFY(finished.wait(60000));
        QCOMPARE(QFileInfo(dialog->gifPath()).absolutePath(), QFileInfo(original).absolutePath());
        QVERIFY(QFileInfo(dialog->gifPath()).size() > 0);
        // Asks whether the button is shown within the dialog, whatever the state of the windows
        // above it.
        QVERIFY(dialog->uploadButton()->isVisibleTo(dialog));
        // closingTheExportCancelsIt runs later in the same folder and expects no GIF there.
        QVERIFY(QFile::remove(dialog->gifPath()));
        dialog->reject();
    }

    void closingTheExportCancelsIt() {
        const QString original = dir_.filePath("clip.mp4");
        GifExportDialog dialog(original, 160, 0, 0);
        dialog.show();
        QSignalSpy finished(dialog.panel(), &MediaJobPanel::finished);
        QSignalSpy closed(&dialog, &QDialog::finished);
        dialog.startExport();
        // Closing during an export may be held back until the job has stopped, so the dialog may
        // finish at once or later. The panel must report its end exactly once either way.
        dialog.reject();
        QVERIFY(closed.count() == 1 || closed.wait(60000));
        QCOMPARE(finished.count(), 1);
        // Half-written files start with a dot, so they are listed only with the Hidden flag.
        QVERIFY(QDir(dir_.path()).entryList({"*.gif", ".*.part"}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    }

  private:
    // Shows the view and brings it to a steady state: started, without a problem, paused and with
    // its length known. Returns false when any of this fails, so callers wrap it in QVERIFY.
    static bool open(RecordPreviewView& view) {
        QSignalSpy started(&view, &RecordPreviewView::started);
        view.resize(1000, 640);
        view.show();
        if (!started.wait(10000) || !view.problemText().isEmpty()) {
            return false;
        }
        view.player()->pause();
        // The length arrives after the start, and the trim marks need it to be placed correctly.
        return QTest::qWaitFor([&] { return view.player()->duration() > 5 * kSecond; }, 10000);
    }

    QTemporaryDir dir_;
};

QTEST_MAIN(RecordTrimTest)
#include "record_trim_test.moc"
