/*
 * Records a Wayland session through the desktop portal and checks length, frame rate, remembered
 * permission, cancelling and a stream that breaks off. It has to run inside the test session,
 * whose folder holds the chooser's log and the file that makes the chooser cancel; init() resets
 * both and keeps an animated client running. Most recordings go through record(), which measures
 * the time between the two answers so that it can be compared with the probed video. The last test
 * starts this program again as a child with another session bus, to see what is reported when the
 * portal or its screen cast is absent.
 */
#include <qcoro/qcorotask.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QDBusConnection>
#include <QElapsedTimer>

#include <memory>

#include "platform/media/media_probe.h"
#include "screenrecorder/method_result.h"
#include "screenrecorder/portal_recorder_channel.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/screen_recorder_channel.h"

using tandrel::MediaInfo;
using tandrel::MediaProbe;
using tandrel::MethodResult;
using tandrel::PortalRecorderChannel;
using tandrel::RestoreTokenStore;
using tandrel::ScreenRecorderChannel;
namespace recorder_error = tandrel::recorder_error;

namespace {

constexpr int kFramesPerSecond = 30;

// The box's part in the tests: remembers every token it was given.
class MemoryTokens : public RestoreTokenStore {
  public:
    // Empty until the first token arrives, so a new store starts without a remembered permission.
    QString restoreToken() const override { return given.isEmpty() ? QString() : given.last(); }
    // Appends rather than replaces, so tests can count how often a token was handed over.
    void setRestoreToken(const QString& token) override { given.append(token); }
    QStringList given;
};

MethodResult call(PortalRecorderChannel& channel, const QString& method,
                  const QVariantMap& arguments = {}) {
    return QCoro::waitFor(channel.invokeMethod(method, arguments));
}

}  // namespace

// Recording a Wayland desktop through the portal's screen cast and PipeWire. The session's
// chooser script stands in for the desktop's dialog: it notes each call and cancels while the
// file chooser-cancel exists.
class PortalRecorderChannelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void recordsFiveSecondsAtSizeAndRate();
    void stillScreenKeepsRateAndLength();
    void restoreTokenSkipsTheChooser();
    void cancellingLeavesNoFile();
    void offersNoWindowWhereTheDesktopDoesNot();
    void streamEndingKeepsWhatWasRecorded();
    void saysWhatTheDesktopLacks_data();
    void saysWhatTheDesktopLacks();

  private:
    // These files are shared with the chooser script, which runs in another process.
    QString sessionFile(const QString& name) const { return QDir(session_).filePath(name); }
    int chooserCalls() const;
    // Records for the given time; the seconds between the start's and the stop's answers.
    double record(PortalRecorderChannel& channel, const QString& file, int ms);
    void animate(bool on);

    QString session_;
    // Shared by all tests of a run and not emptied in between, so each recording needs a file name
    // of its own.
    QTemporaryDir dir_;
    QProcess animation_;
};

void PortalRecorderChannelTest::initTestCase() {
    session_ = qEnvironmentVariable("TANDREL_WAYLAND_SESSION");
    // A failure here keeps the test functions from running at all.
    QVERIFY2(!session_.isEmpty(), "not run inside scripts/wayland-test-session");
    QVERIFY(dir_.isValid());
}

// Clearing the log makes chooserCalls() count from zero in each test. Removing the cancel file
// undoes the cancelling test, and the animation starts again after the test that stopped it.
void PortalRecorderChannelTest::init() {
    QFile::remove(sessionFile("chooser.log"));
    QFile::remove(sessionFile("chooser-cancel"));
    animate(true);
}

void PortalRecorderChannelTest::cleanupTestCase() {
    animate(false);
}

void PortalRecorderChannelTest::animate(bool on) {
    // A still output sends no pictures: a client that redraws every frame keeps it moving.
    if (on && animation_.state() == QProcess::NotRunning) {
        animation_.start("weston-presentation-shm", {});
        QVERIFY(animation_.waitForStarted());
        // Gives the client time to be drawing before a recording begins.
        QTest::qWait(500);
    } else if (!on && animation_.state() != QProcess::NotRunning) {
        animation_.kill();
        animation_.waitForFinished();
        // Lets the last redraw pass, so that the screen really is still afterwards.
        QTest::qWait(300);
    }
}

int PortalRecorderChannelTest::chooserCalls() const {
    QFile log(sessionFile("chooser.log"));
    // init() removes the log, so a missing file means that the chooser has not been called yet.
    if (!log.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return log.readAll().count('\n');
}

// Failure is reported as -1 and success as a positive time, so callers check for more than 0. The
// clock starts once the start is answered, which leaves out the time spent in the chooser, and is
// read after the stop's answer.
double PortalRecorderChannelTest::record(PortalRecorderChannel& channel, const QString& file,
                                         int ms) {
    const MethodResult started = call(channel, "startRecordEntireScreen", {{"path", file}});
    if (started.isError()) {
        qWarning() << started.error().code << started.error().message;
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(ms);
    const MethodResult stopped = call(channel, "stopRecordEntireScreen");
    if (stopped.isError()) {
        qWarning() << stopped.error().code << stopped.error().message;
        return -1;
    }
    return clock.elapsed() / 1000.0;
}

void PortalRecorderChannelTest::recordsFiveSecondsAtSizeAndRate() {
    auto tokens = std::make_shared<MemoryTokens>();
    PortalRecorderChannel channel(tokens);
    const QString file = dir_.filePath("five.mp4");
    const double seconds = record(channel, file, 5000);
    QVERIFY(seconds > 0);
    QVERIFY(!channel.isRecording());
    QCOMPARE(chooserCalls(), 1);

    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    QCOMPARE(info.codecName, QString("h264"));
    QCOMPARE(QSize(info.width, info.height), QSize(1920, 1080));
    qInfo("%lld frames in %.2f s of video, recorded for %.2f s", info.frameCount,
          info.durationSeconds, seconds);
    QVERIFY2(qAbs(info.durationSeconds - seconds) < 0.5,
             qPrintable(QString("%1 s of video in %2 s").arg(info.durationSeconds).arg(seconds)));
    // As on X11: frames may be left out while the machine is loaded, never added.
    const double rate = info.frameCount / info.durationSeconds;
    // Accepts 24 to 31 frames a second; the extra one allows for rounding at the ends of a short
    // video.
    QVERIFY2(rate >= 0.8 * kFramesPerSecond && rate <= kFramesPerSecond + 1,
             qPrintable(QString("%1 frames/s").arg(rate)));
    // The portal gave a token to keep.
    QCOMPARE(tokens->given.size(), 1);
    QVERIFY(!tokens->given.first().isEmpty());
}

void PortalRecorderChannelTest::stillScreenKeepsRateAndLength() {
    // init() has just started the animation, so it must be stopped again here.
    animate(false);
    PortalRecorderChannel channel(std::make_shared<MemoryTokens>());
    const QString file = dir_.filePath("still.mp4");
    const double seconds = record(channel, file, 3000);
    QVERIFY(seconds > 0);
    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    qInfo("%lld frames in %.2f s of a still screen", info.frameCount, info.durationSeconds);
    QVERIFY2(qAbs(info.durationSeconds - seconds) < 0.5,
             qPrintable(QString("%1 s of video in %2 s").arg(info.durationSeconds).arg(seconds)));
    // Measured against real time: 3 s need at least 72 frames. As a still output sends no
    // pictures, the recorder has to supply them itself.
    QVERIFY2(info.frameCount >= 0.8 * seconds * kFramesPerSecond,
             qPrintable(QString("%1 frames").arg(info.frameCount)));
}

void PortalRecorderChannelTest::restoreTokenSkipsTheChooser() {
    auto tokens = std::make_shared<MemoryTokens>();
    // One channel and one store serve both recordings, so the token from the first is at hand for
    // the second.
    PortalRecorderChannel channel(tokens);
    QVERIFY(record(channel, dir_.filePath("first.mp4"), 1000) > 0);
    QCOMPARE(chooserCalls(), 1);
    QCOMPARE(tokens->given.size(), 1);

    QVERIFY(record(channel, dir_.filePath("second.mp4"), 1000) > 0);
    QCOMPARE(chooserCalls(), 1);  // no dialog the second time
    QCOMPARE(MediaProbe::probe(dir_.filePath("second.mp4")).status, MediaInfo::Status::Ok);
    // The newest token is the one kept.
    QCOMPARE(tokens->given.size(), 2);
    QCOMPARE(tokens->restoreToken(), tokens->given.last());
}

void PortalRecorderChannelTest::cancellingLeavesNoFile() {
    QFile cancel(sessionFile("chooser-cancel"));
    // The file's existence is what counts; it stays empty, and the next init() removes it.
    QVERIFY(cancel.open(QIODevice::WriteOnly));
    cancel.close();
    auto tokens = std::make_shared<MemoryTokens>();
    PortalRecorderChannel channel(tokens);
    // The test does not create this folder, so the check below accepts a missing one as well as an
    // empty one.
    QDir folder(dir_.filePath("cancelled"));
    const MethodResult started =
        call(channel, "startRecordEntireScreen", {{"path", folder.filePath("none.mp4")}});
    QVERIFY(started.isError());
    QCOMPARE(started.error().code, QString(recorder_error::kCancelled));
    // The dialog did come up, so the error stems from the cancelling and not from a start that
    // failed earlier.
    QCOMPARE(chooserCalls(), 1);
    QVERIFY(!channel.isRecording());
    // Hidden files count too, because a recording in progress could have left one.
    QVERIFY(!folder.exists() || folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(tokens->given.isEmpty());
    // The refused start must not leave the channel half running: a stop now finds nothing to stop.
    QCOMPARE(call(channel, "stopRecordEntireScreen").error().code,
             QString(recorder_error::kNotRecording));
}

void PortalRecorderChannelTest::offersNoWindowWhereTheDesktopDoesNot() {
    // The wlr portal casts whole outputs only.
    PortalRecorderChannel channel(std::make_shared<MemoryTokens>());
    const MethodResult listed = call(channel, "getWindowList");
    QVERIFY(listed.isSuccess());
    // Having no windows to offer is a successful answer with an empty list, not an error.
    QCOMPARE(listed.value().toString(), QString("[]"));
    const MethodResult started =
        call(channel, "startRecordScreen",
             {{"path", dir_.filePath("window.mp4")}, {"windowID", 1}, {"title", "x"}});
    // A start with a window id anyway must fail with a clear code and create no file.
    QCOMPARE(started.error().code, QString(recorder_error::kPortalUnavailable));
    QVERIFY(!QFile::exists(dir_.filePath("window.mp4")));
}

namespace {

// The PipeWire nodes of the portal's wlr backend (its screen casts).
QStringList castNodes() {
    QProcess list;
    list.start("pw-cli", {"ls", "Node"});
    list.waitForFinished(10000);
    QStringList nodes;
    QString id;
    // The listing prints a line with the id first and the node's properties after it, so the last
    // id seen belongs to the name that follows.
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
        const QString text = line.trimmed();
        if (text.startsWith("id ")) {
            // Keeps what stands between "id " and the first comma: "id 57, type ..." gives "57".
            id = text.mid(3).section(',', 0, 0);
        } else if (text == "node.name = \"xdg-desktop-portal-wlr\"" && !id.isEmpty()) {
            nodes.append(id);
        }
    }
    return nodes;
}

}  // namespace

void PortalRecorderChannelTest::streamEndingKeepsWhatWasRecorded() {
    PortalRecorderChannel channel(std::make_shared<MemoryTokens>());
    // The signal comes from the inner recorder, and the spy is connected before the start so that
    // an early end is not missed.
    QSignalSpy ended(channel.recorder(), &ScreenRecorderChannel::recordingEnded);
    const QString file = dir_.filePath("ended.mp4");
    QVERIFY(call(channel, "startRecordEntireScreen", {{"path", file}}).isSuccess());
    QTest::qWait(2000);
    // The stream goes away under the recording: the recording ends there and says why.
    const QStringList nodes = castNodes();
    // Exactly one cast must be running; otherwise the wrong node could be destroyed. The check
    // also catches a listing that failed and came back empty.
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(QProcess::execute("pw-cli", {"destroy", nodes.first()}), 0);
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.first().at(0).value<ScreenRecorderChannel::EndReason>(),
             ScreenRecorderChannel::EndReason::SourceEnded);
    QCOMPARE(ended.first().at(1).toString(), QFileInfo(file).absoluteFilePath());
    QVERIFY(!channel.isRecording());
    const MethodResult stopped = call(channel, "stopRecordEntireScreen");
    // The recording has already ended by itself, yet the stop is answered with success and not as
    // "not recording".
    QVERIFY2(stopped.isSuccess(), qPrintable(stopped.error().message));
    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    qInfo("%.2f s kept of a stream that ended after about 2 s", info.durationSeconds);
    // Around the 2 s before the stream was destroyed, with room for the time that listing and
    // destroying the node take.
    QVERIFY2(info.durationSeconds > 1.5 && info.durationSeconds < 3,
             qPrintable(QString("%1 s").arg(info.durationSeconds)));
    QVERIFY(!channel.isRecording());
    // The next recording opens a new cast.
    QVERIFY(record(channel, dir_.filePath("after.mp4"), 1000) > 0);
}

// Run in a child process whose session bus is the one under test: none at all, or a private
// one on which a stand-in owns the portal's name without a screen cast.
void PortalRecorderChannelTest::saysWhatTheDesktopLacks_data() {
    QTest::addColumn<bool>("busWithoutScreenCast");
    QTest::addColumn<QString>("message");
    QTest::newRow("no portal (no session bus)") << false << "no desktop portal";
    QTest::newRow("portal without a screen cast") << true << "offers no screen cast";
}

void PortalRecorderChannelTest::saysWhatTheDesktopLacks() {
    QFETCH(bool, busWithoutScreenCast);
    QFETCH(QString, message);
    // The same function plays both parts: with this variable set it is the child and does the real
    // check, otherwise it prepares the bus and starts the child.
    if (qEnvironmentVariableIsSet("TANDREL_TEST_CHILD")) {
        QObject standIn;
        if (busWithoutScreenCast) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            // Owning the name makes a portal appear to be present, while the plain object behind
            // it has no screen cast to offer. This must happen before the channel is used.
            QVERIFY(bus.registerService("org.freedesktop.portal.Desktop"));
            QVERIFY(bus.registerObject("/org/freedesktop/portal/desktop", &standIn));
        }
        PortalRecorderChannel channel(std::make_shared<MemoryTokens>());
        const QString file = dir_.filePath("lacking.mp4");
        const MethodResult started = call(channel, "startRecordEntireScreen", {{"path", file}});
        QVERIFY(started.isError());
        QCOMPARE(started.error().code, QString(recorder_error::kPortalUnavailable));
        QVERIFY2(started.error().message.contains(message), qPrintable(started.error().message));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(call(channel, "getWindowList").value().toString(), QString("[]"));
        // Ends the child's part here; going on would start yet another child.
        return;
    }
    QTemporaryDir busDir;
    QProcess daemon;
    // Starts from the current environment, so the child keeps the session variable that
    // initTestCase() insists on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TANDREL_TEST_CHILD", "1");
    // Nothing creates this socket, so connecting fails, which gives the row without a session bus.
    // The other row replaces the address below.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busDir.filePath("none"));
    if (busWithoutScreenCast) {
        // Activates nothing: only what the child registers is on it.
        QFile config(busDir.filePath("bus.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QString("<busconfig><type>session</type><listen>unix:path=%1</listen>"
                             "<auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                             "<allow own=\"*\"/></policy>"
                             "</busconfig>")
                         .arg(busDir.filePath("bus"))
                         .toUtf8());
        config.close();
        // Stays in the foreground, so that it remains this QProcess's child and can be killed at
        // the end.
        daemon.start("dbus-daemon", {"--nofork", "--config-file=" + config.fileName()});
        QVERIFY(daemon.waitForStarted());
        // A started daemon is not yet listening. Waiting for its socket keeps the child from
        // connecting too early and finding no bus.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(busDir.filePath("bus")); }, 5000));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busDir.filePath("bus"));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs just this function with the current row. The arguments go in as a list without a shell,
    // so spaces and brackets in the row's name do no harm.
    child.start(QCoreApplication::applicationFilePath(),
                {QString("saysWhatTheDesktopLacks:%1").arg(QTest::currentDataTag())});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray output = child.readAll();
    daemon.kill();
    daemon.waitForFinished();
    // The exit code counts failed tests; the child's output serves as the message, so its own
    // failure can be read here.
    QVERIFY2(child.exitCode() == 0, output.constData());
    // A skipped test also exits with 0, so the PASS line is needed as proof that the check really
    // ran.
    QVERIFY2(output.contains("PASS   : PortalRecorderChannelTest::saysWhatTheDesktopLacks"),
             output.constData());
}

QTEST_MAIN(PortalRecorderChannelTest)
#include "tst_portal_recorder_channel.moc"
