/*
 * Checks what a recording leaves in its folder when the recording process is killed, asked to end,
 * or still running. The recording runs in a helper process, because the signals would otherwise
 * hit the test itself, and the helper's standard output tells when it has begun and how it
 * stopped. While it runs, the data sits in a hidden .part file beside the final name. After a
 * kill, InterruptedRecording finds that file and either turns it into the MP4 or removes it. Each
 * test has its own folder, so complete file listings can be compared.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include "platform/media/media_probe.h"
#include "screenrecorder/interrupted_recording.h"
#include "screenrecorder/recorder_error_codes.h"

using tandrel::InterruptedRecording;
using tandrel::MediaInfo;
using tandrel::MediaProbe;
using tandrel::MethodResult;
namespace codes = tandrel::recorder_error;

namespace {

// Hidden files must be listed, because the names that matter here start with a dot. Sorting by
// name lets the result be compared with a fixed list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A process that records the screen as the main window does (tests/recording_helper.cpp).
class RecordingProcess {
  public:
    explicit RecordingProcess(const QString& path) {
        // The helper's path is compiled in through a macro from the build.
        process_.setProgram(QStringLiteral(TANDREL_RECORDING_HELPER));
        process_.setArguments({path});
        // Standard output stays separate because the tests search it for words; error messages go
        // straight to the test's own log.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~RecordingProcess() {
        // A failed check returns from the test early; this keeps the helper from recording on
        // after that.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits for the line that starts with `word`.
    bool waitFor(const QByteArray& word) {
        // Searches all output gathered so far, so a word that came in with an earlier chunk is
        // found without waiting. The 20 seconds apply to each wait for new output, not to the
        // whole.
        while (!output_.contains(word)) {
            if (!process_.waitForReadyRead(20000)) {
                return false;
            }
            output_ += process_.readAllStandardOutput();
        }
        return true;
    }
    QByteArray output() {
        // Also works after the exit, when the last lines may still be unread in the process's
        // buffer.
        output_ += process_.readAllStandardOutput();
        return output_;
    }
    // Call it only while the process runs: processId() is 0 otherwise, and kill() takes 0 to mean
    // the caller's own process group.
    void signal(int number) { ::kill(pid_t(process_.processId()), number); }
    bool waitForExit() { return process_.waitForFinished(30000); }
    int exitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }

  private:
    QProcess process_;
    QByteArray output_;
};

}  // namespace

class InterruptedRecordingTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void recoversARecordingCutOff_data();
    void recoversARecordingCutOff();
    void stopsProperlyOnTermination_data();
    void stopsProperlyOnTermination();
    void leavesARunningRecordingAlone();
    void reportsALeftoverWithoutPicture_data();
    void reportsALeftoverWithoutPicture();

  private:
    QString path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void InterruptedRecordingTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void InterruptedRecordingTest::cleanup() {
    dir_.reset();
}

// A process killed outright (SIGKILL: no handler runs) leaves the fragments it had written:
// they turn into an ordinary MP4 that holds the recording up to about a second before the end.
void InterruptedRecordingTest::recoversARecordingCutOff_data() {
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("short") << 1600;
    QTest::newRow("several fragments") << 4500;
}

void InterruptedRecordingTest::recoversARecordingCutOff() {
    QFETCH(int, milliseconds);
    const QString file = path("cut.mp4");
    double recorded = 0;
    {
        RecordingProcess recorder(file);
        // The clock starts after this line, so the helper's start-up does not count as recorded
        // time.
        QVERIFY2(recorder.waitFor("recording"), recorder.output().constData());
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(milliseconds);
        recorder.signal(SIGKILL);
        // Read right after the signal, before waiting for the exit, so it marks the moment the
        // recording was cut.
        recorded = clock.elapsed() / 1000.0;
        QVERIFY(recorder.waitForExit());
        // CrashExit means that a signal ended the process, so the helper had no chance to finish
        // the file itself.
        QCOMPARE(recorder.exitStatus(), QProcess::CrashExit);
    }
    // The final name must stay free until the recovery; a file here would mean a half-written
    // recording had appeared under it.
    QVERIFY(!QFile::exists(file));

    const QList<InterruptedRecording> found = InterruptedRecording::findIn(dir_->path());
    QCOMPARE(found.size(), 1);
    // path() names the file the recording was meant to become, not the hidden part that was found.
    QCOMPARE(found.first().path(), QFileInfo(file).absoluteFilePath());
    const MethodResult recovered = found.first().recover();
    QVERIFY2(recovered.isSuccess(), qPrintable(recovered.error().message));
    QCOMPARE(recovered.value().toString(), found.first().path());

    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    QCOMPARE(info.codecName, QString("h264"));
    qInfo("%.2f s of video from %.2f s recorded", info.durationSeconds, recorded);
    // The end of the recording may be missing, but little may be added: 4.5 s recorded accepts
    // between 3.2 and 4.8 s of video, and 1.6 s accepts between 0.3 and 1.9 s.
    QVERIFY2(info.durationSeconds > recorded - 1.3 && info.durationSeconds < recorded + 0.3,
             qPrintable(QString("%1 s kept of %2 s").arg(info.durationSeconds).arg(recorded)));
    // Nothing hidden is left, and nothing more is offered.
    QCOMPARE(filesIn(dir_->path()), QStringList{"cut.mp4"});
    QVERIFY(InterruptedRecording::findIn(dir_->path()).isEmpty());
}

// SIGTERM (a logout, a shutdown) and SIGINT stop the recording as its stop button does.
void InterruptedRecordingTest::stopsProperlyOnTermination_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void InterruptedRecordingTest::stopsProperlyOnTermination() {
    QFETCH(int, signalNumber);
    const QString file = path("ended.mp4");
    RecordingProcess recorder(file);
    QVERIFY2(recorder.waitFor("recording"), recorder.output().constData());
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(2000);
    recorder.signal(signalNumber);
    const double recorded = clock.elapsed() / 1000.0;
    QVERIFY(recorder.waitForExit());
    // NormalExit shows that the signal was handled; unhandled, either signal would have ended the
    // process as a crash.
    QCOMPARE(recorder.exitStatus(), QProcess::NormalExit);
    QCOMPARE(recorder.exitCode(), 0);
    QVERIFY2(recorder.output().contains("stopped true"), recorder.output().constData());

    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    // Tighter than after a kill, where more than a second may be lost: a proper stop also writes
    // the end of the recording.
    QVERIFY2(qAbs(info.durationSeconds - recorded) < 0.6,
             qPrintable(QString("%1 s of %2 s").arg(info.durationSeconds).arg(recorded)));
    // The hidden part is gone too, so nothing would be offered for recovery.
    QCOMPARE(filesIn(dir_->path()), QStringList{"ended.mp4"});
}

// The file of a recording that runs is not offered, and can be neither taken nor removed.
void InterruptedRecordingTest::leavesARunningRecordingAlone() {
    const QString file = path("running.mp4");
    RecordingProcess recorder(file);
    QVERIFY2(recorder.waitFor("recording"), recorder.output().constData());
    QTest::qWait(1500);
    QVERIFY(InterruptedRecording::findIn(dir_->path()).isEmpty());
    const QStringList running = filesIn(dir_->path());
    // Shows that the part was there all along, so the empty result above means it was passed over
    // and not that there was nothing to find.
    QCOMPARE(running, QStringList{".running.mp4.part"});

    // The same file is offered once its process is gone, so the running process is what kept it
    // back.
    recorder.signal(SIGKILL);
    QVERIFY(recorder.waitForExit());
    const QList<InterruptedRecording> found = InterruptedRecording::findIn(dir_->path());
    QCOMPARE(found.size(), 1);
    QVERIFY(found.first().remove());
    QCOMPARE(filesIn(dir_->path()), QStringList{});
}

// A leftover that holds no picture (cut off before its first fragment, or not a recording at
// all) is reported and kept for the member to delete; a part of a final file whose writing
// was cut off goes on its own.
void InterruptedRecordingTest::reportsALeftoverWithoutPicture_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a recording") << QByteArray("this is no MP4 file at all");
    // The length is given because the constructor would otherwise stop at the first zero byte: 4
    // bytes and 7 letters make 11. The literal is in two pieces because the "f" would otherwise be
    // read as another digit of the hex escape.
    QTest::newRow("cut off in its first box") << QByteArray("\0\0\0\x20" "ftypiso", 11);
}

void InterruptedRecordingTest::reportsALeftoverWithoutPicture() {
    QFETCH(QByteArray, content);
    // Follows the naming of a running recording: a dot, the final name, then .part.
    QFile leftover(path(".odd.mp4.part"));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(content);
    leftover.close();
    QFile finishing(path(".odd.mp4.finishing"));
    QVERIFY(finishing.open(QIODevice::WriteOnly));
    finishing.close();
    // Not ours: other hidden files stay untouched.
    QFile other(path(".other"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    // The search also tidies up: the .finishing file is gone afterwards, while the .part file
    // stays and is offered.
    const QList<InterruptedRecording> found = InterruptedRecording::findIn(dir_->path());
    QCOMPARE(found.size(), 1);
    QCOMPARE(filesIn(dir_->path()), (QStringList{".odd.mp4.part", ".other"}));
    const MethodResult recovered = found.first().recover();
    QVERIFY(recovered.isError());
    QCOMPARE(recovered.error().code, QString(codes::kRecordingFailed));
    // A failed recovery must change nothing in the folder, so the user still decides what becomes
    // of the file.
    QCOMPARE(filesIn(dir_->path()), (QStringList{".odd.mp4.part", ".other"}));
    QVERIFY(found.first().remove());
    QCOMPARE(filesIn(dir_->path()), QStringList{".other"});
}

// No GUI application is needed, because the screen is recorded by the helper.
QTEST_GUILESS_MAIN(InterruptedRecordingTest)
#include "tst_interrupted_recording.moc"
