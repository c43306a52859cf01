/*
 * Drives ScreenRecorderChannel on an X display and checks what a caller can observe: results and
 * error codes, the recordingEnded signal and the files left on disk. Commands go through
 * invokeMethod() as a method name with an argument map, and finished videos are read back with
 * MediaProbe. init() and cleanup() give each test function and each data row its own folder and
 * window, so exact folder listings can prove that no partial or stray file remains. The tests
 * share no recording state, since each builds its own channel.
 */
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtEndian>

#include <memory>

#include "file_size_limit.h"
#include "foreign_window.h"
#include "moving_window.h"
#include "platform/media/media_probe.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/screen_recorder_channel.h"

using tandrel::MediaInfo;
using tandrel::MediaProbe;
using tandrel::MethodResult;
using tandrel::ScreenRecorderChannel;
using tandrel::test::ForeignWindow;
using tandrel::test::MovingWindow;
namespace codes = tandrel::recorder_error;
using Reason = ScreenRecorderChannel::EndReason;

namespace {

// Frame rate from which the expected frame counts are worked out; the tests allow a margin around
// it, as capture timing varies.
constexpr int kFramesPerSecond = 30;

// Blocks until the task completes, but spins an event loop meanwhile, so signals and queued work
// of the channel are still delivered during the call.
MethodResult call(ScreenRecorderChannel& channel, const QString& method,
                  const QVariantMap& arguments = {}) {
    return QCoro::waitFor(channel.invokeMethod(method, arguments));
}

// The top-level boxes of an MP4 file, in file order.
QStringList topLevelBoxes(const QString& path) {
    // Walks from box to box by their size fields without reading the contents. An unreadable file
    // gives an empty list, and a damaged one the boxes found up to the damage.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList boxes;
    while (!file.atEnd()) {
        // Sixteen bytes cover both header forms: a 32-bit size and a type, optionally followed by
        // a 64-bit size. A last box of only 8 bytes gives a shorter read, which is still enough.
        const QByteArray header = file.read(16);
        if (header.size() < 8) {
            break;
        }
        quint64 size = qFromBigEndian<quint32>(header.constData());
        // A 32-bit size of 1 means that the real size follows the type as a 64-bit number.
        if (size == 1 && header.size() == 16) {
            size = qFromBigEndian<quint64>(header.constData() + 8);
        }
        boxes.append(QString::fromLatin1(header.mid(4, 4)));
        // The size counts from the start of the box, so the bytes just read are taken off first:
        // after reading 16 bytes of a 32-byte box at offset 0, the next one is at 16 - 16 + 32 =
        // 32. A size below 8 cannot cover its own header; stopping there also keeps a size of 0
        // from looping forever.
        if (size < 8 || !file.seek(file.pos() - header.size() + qint64(size))) {
            break;
        }
    }
    return boxes;
}

// Hidden and system entries are included so that a leftover temporary file shows up even if its
// name starts with a dot.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Whether the channel said once that its recording ended for `reason`, keeping `path`.
bool endedOnce(const QSignalSpy& ended, Reason reason, const QString& path, QString* why) {
    *why = QString("%1 endings").arg(ended.count());
    // The count is checked before first() is used, which needs a non-empty list. `why` is already
    // set by then, so the caller can print it in either case of failure.
    if (ended.count() != 1) {
        return false;
    }
    const QList<QVariant>& told = ended.first();
    *why = QString("reason %1, path '%2', message '%3'")
               .arg(int(told.at(0).value<Reason>()))
               .arg(told.at(1).toString(), told.at(2).toString());
    return told.at(0).value<Reason>() == reason && told.at(1).toString() == path;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot ending in
// _data first to get the rows for the test of the same name.
class ScreenRecorderChannelTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void answersAccessOnX11_data();
    void answersAccessOnX11();
    void recordsTheWholeScreen();
    void recordsOneWindow_data();
    void recordsOneWindow();
    void keepsARecordingWhoseWindowCloses();
    void rejectsBadCalls_data();
    void rejectsBadCalls();
    void rejectsAStartWhileRecording();
    void takesAStopSentDuringTheStart();
    void completesTheFileWhenDestroyed();
    void leavesNoFileWhenClosedDuringTheStart();
    void reportsAFullDisk();

  private:
    // Only builds the name; nothing is created, so a test can pass a path whose folders do not
    // exist yet.
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Records for a while and answers the wall time between the start's and the stop's
    // completion.
    double record(ScreenRecorderChannel& channel, const QString& startMethod,
                  const QVariantMap& arguments, const QString& stopMethod, int milliseconds);

    // Replaced for every test and row. The listings compared with filesIn() rely on it starting
    // out empty.
    std::unique_ptr<QTemporaryDir> dir_;
    // On screen during every test; also the valid second target in rejectsAStartWhileRecording()
    // and the source of the pixel ratio once a recorded window is gone.
    std::unique_ptr<MovingWindow> mover_;
};

void ScreenRecorderChannelTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    mover_ = std::make_unique<MovingWindow>(QRect(100, 120, 480, 270));
    mover_->show();
    // Waits until the window is really on screen, since show() alone only asks for it. A failure
    // here keeps the test function from running.
    QVERIFY(QTest::qWaitForWindowExposed(mover_.get()));
}

void ScreenRecorderChannelTest::cleanup() {
    mover_.reset();
    dir_.reset();
}

// Answers -1 when the start or the stop fails, after logging the code, so callers check for a
// value above 0 before they use it. The time the stop takes is part of the result.
double ScreenRecorderChannelTest::record(ScreenRecorderChannel& channel, const QString& startMethod,
                                         const QVariantMap& arguments, const QString& stopMethod,
                                         int milliseconds) {
    const MethodResult started = call(channel, startMethod, arguments);
    if (!started.isSuccess()) {
        qWarning() << startMethod << "failed:" << started.error().code << started.error().message;
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    // qWait() keeps processing events, which a plain sleep would not, so windows go on painting
    // and the channel can react while it records.
    QTest::qWait(milliseconds);
    const MethodResult stopped = call(channel, stopMethod);
    if (!stopped.isSuccess()) {
        qWarning() << stopMethod << "failed:" << stopped.error().code << stopped.error().message;
        return -1;
    }
    return clock.elapsed() / 1000.0;
}

void ScreenRecorderChannelTest::answersAccessOnX11_data() {
    QTest::addColumn<QString>("method");
    QTest::newRow("isAccessAllowed") << "isAccessAllowed";
    QTest::newRow("requestAccess") << "requestAccess";
}

// Both methods must answer a plain boolean true here, not merely succeed.
void ScreenRecorderChannelTest::answersAccessOnX11() {
    QFETCH(QString, method);
    ScreenRecorderChannel channel;
    const MethodResult result = call(channel, method);
    QVERIFY(result.isSuccess());
    QCOMPARE(result.value(), QVariant(true));
}

void ScreenRecorderChannelTest::recordsTheWholeScreen() {
    ScreenRecorderChannel channel;
    QCOMPARE(channel.name(), QString("screenrecorder"));
    // Connected before the start so that no ending can be missed.
    QSignalSpy ended(&channel, &ScreenRecorderChannel::recordingEnded);
    // Neither folder exists yet, so the start has to create both.
    const QString file = path("nested/folder/screen.mp4");
    const double seconds = record(channel, "startRecordEntireScreen", {{"path", file}},
                                  "stopRecordEntireScreen", 3000);
    QVERIFY(seconds > 0);
    QVERIFY(!channel.isRecording());
    QString why;
    QVERIFY2(endedOnce(ended, Reason::Stopped, QFileInfo(file).absoluteFilePath(), &why),
             qPrintable(why));

    // Complete and playable as soon as the stop has answered.
    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    QCOMPARE(info.codecName, QString("h264"));
    QCOMPARE(info.pixelFormat, QString("yuv420p"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt reports the size in device-independent pixels, while the video is measured in physical
    // ones.
    const QSize physical = screen->virtualSize() * screen->devicePixelRatio();
    // Clearing the lowest bit rounds an odd side down, for example 1367 to 1366, because yuv420p
    // stores colour for blocks of 2 by 2 pixels.
    QCOMPARE(QSize(info.width, info.height), QSize(physical.width() & ~1, physical.height() & ~1));
    // Half a second of slack covers the time between the first and last frame and the answers of
    // the two calls.
    QVERIFY2(qAbs(info.durationSeconds - seconds) < 0.5,
             qPrintable(QString("%1 s recorded in %2 s").arg(info.durationSeconds).arg(seconds)));
    const double expectedFrames = seconds * kFramesPerSecond;
    qInfo("%lld frames in %.2f s of video, recorded for %.2f s", info.frameCount,
          info.durationSeconds, seconds);
    // For 3.1 s, 93 frames are expected: at least 74.4 must be there, and at most 93 + 15 = 108.
    // The lower bound catches dropped frames, the upper one duplicated frames or a wrong rate.
    QVERIFY2(info.frameCount >= 0.8 * expectedFrames,
             qPrintable(QString("%1 frames of %2").arg(info.frameCount).arg(expectedFrames)));
    QVERIFY(info.frameCount <= expectedFrames + kFramesPerSecond / 2);

    // The index comes before the media data.
    const QStringList boxes = topLevelBoxes(file);
    // Both boxes must be present before their order is compared: indexOf() gives -1 for a missing
    // moov, which would pass as being first.
    QVERIFY2(boxes.contains("moov") && boxes.contains("mdat"), qPrintable(boxes.join(',')));
    QVERIFY2(boxes.indexOf("moov") < boxes.indexOf("mdat"), qPrintable(boxes.join(',')));
    QCOMPARE(filesIn(path("nested/folder")), QStringList{"screen.mp4"});
}

// The windowId column carries only a type; its zero is never sent. recordsOneWindow() converts the
// real id to that type.
void ScreenRecorderChannelTest::recordsOneWindow_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QSize>("videoSize");
    QTest::addColumn<QVariant>("windowId");  // how the id travels: int, 64-bit or double

    QTest::newRow("odd sides rounded down") << QSize(641, 361) << QSize(640, 360) << QVariant(0);
    QTest::newRow("even sides kept, 64-bit id")
        << QSize(400, 300) << QSize(400, 300) << QVariant(qlonglong(0));
    QTest::newRow("id as a whole double") << QSize(333, 222) << QSize(332, 222) << QVariant(0.0);
}

void ScreenRecorderChannelTest::recordsOneWindow() {
    QFETCH(QSize, windowSize);
    QFETCH(QSize, videoSize);
    QFETCH(QVariant, windowId);

    MovingWindow window(QRect(QPoint(700, 200), windowSize));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = window.devicePixelRatio();
    QVariant id(window.winId());
    // Turns the id into the row's type, so the channel receives the same number as an int, a
    // 64-bit integer or a double.
    QVERIFY(id.convert(windowId.metaType()));

    ScreenRecorderChannel channel;
    const QString file = path("window.mp4");
    const double seconds =
        record(channel, "startRecordScreen",
               {{"path", file}, {"windowID", id}, {"title", "Moving"}}, "stopRecordScreen", 1000);
    QVERIFY(seconds > 0);
    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    QCOMPARE(info.codecName, QString("h264"));
    // The table holds for a ratio of 1. Otherwise the physical size is rounded first and made even
    // after: at 1.25, 641 x 361 becomes 801 x 451 and then 800 x 450.
    const QSize expected = ratio == 1 ? videoSize
                                      : QSize(qRound(windowSize.width() * ratio) & ~1,
                                              qRound(windowSize.height() * ratio) & ~1);
    QCOMPARE(QSize(info.width, info.height), expected);
    // About 24 frames for one second of recording.
    QVERIFY(info.frameCount >= 0.8 * seconds * kFramesPerSecond);
}

void ScreenRecorderChannelTest::keepsARecordingWhoseWindowCloses() {
    auto window = std::make_unique<MovingWindow>(QRect(700, 200, 320, 240));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ScreenRecorderChannel channel;
    QSignalSpy ended(&channel, &ScreenRecorderChannel::recordingEnded);
    const QString file = path("closed.mp4");
    QVERIFY(call(channel, "startRecordScreen", {{"path", file}, {"windowID", window->winId()}})
                .isSuccess());
    QTest::qWait(700);
    // Destroys the recorded window while the channel is still capturing it; no stop has been sent.
    window.reset();
    // The recording ends there at once, its file complete, and the channel says why.
    QVERIFY(ended.wait(5000));
    QString why;
    QVERIFY2(endedOnce(ended, Reason::SourceEnded, QFileInfo(file).absoluteFilePath(), &why),
             qPrintable(why));
    QVERIFY(!channel.isRecording());
    QCOMPARE(filesIn(dir_->path()), QStringList{"closed.mp4"});
    // What was recorded until the window went away is kept as a complete file; the stop
    // answers as that finish did.
    QVERIFY(call(channel, "stopRecordScreen").isSuccess());
    // The late stop only hands out the result and must not announce a second ending.
    QCOMPARE(ended.count(), 1);
    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    // The recorded window no longer exists, so the ratio comes from the one that is still open.
    QCOMPARE(QSize(info.width, info.height), QSize(320, 240) * qRound(mover_->devicePixelRatio()));
    // 700 ms would give about 21 frames at full rate; 10 leaves room for a slow start.
    QVERIFY(info.frameCount >= 10);
    QVERIFY(!channel.isRecording());
}

// Each row gives the call, the error code it must end with and the display name for the channel.
// Paths starting with "@" and the ids "closed" and "unmapped" are placeholders that
// rejectsBadCalls() fills in, because the real values exist only while it runs.
void ScreenRecorderChannelTest::rejectsBadCalls_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("display");

    // The last row relies on no X server answering at this display number.
    const QString noDisplay = ":4711";
    QTest::newRow("unknown method")
        << "startRecordAudio" << QVariantMap() << codes::kUnknownMethod << "";
    QTest::newRow("stop entire screen when idle")
        << "stopRecordEntireScreen" << QVariantMap() << codes::kNotRecording << "";
    QTest::newRow("stop window when idle")
        << "stopRecordScreen" << QVariantMap() << codes::kNotRecording << "";
    QTest::newRow("no path") << "startRecordEntireScreen" << QVariantMap()
                             << codes::kInvalidArguments << "";
    QTest::newRow("path not a text")
        << "startRecordEntireScreen" << QVariantMap{{"path", 42}} << codes::kInvalidArguments << "";
    QTest::newRow("blank path") << "startRecordEntireScreen" << QVariantMap{{"path", "  "}}
                                << codes::kInvalidArguments << "";
    // With nothing after the "@", the path becomes the test folder itself.
    QTest::newRow("path is a folder") << "startRecordEntireScreen" << QVariantMap{{"path", "@"}}
                                      << codes::kInvalidArguments << "";
    // "blocker" is a regular file, so no folder can be created below it.
    QTest::newRow("folder cannot be made")
        << "startRecordEntireScreen" << QVariantMap{{"path", "@blocker/sub/out.mp4"}}
        << codes::kPathNotWritable << "";
    QTest::newRow("window id missing") << "startRecordScreen" << QVariantMap{{"path", "@out.mp4"}}
                                       << codes::kInvalidArguments << "";
    QTest::newRow("window id zero")
        << "startRecordScreen" << QVariantMap{{"path", "@out.mp4"}, {"windowID", 0}}
        << codes::kInvalidArguments << "";
    // Text is refused even when its digits would convert to a number.
    QTest::newRow("window id as text")
        << "startRecordScreen" << QVariantMap{{"path", "@out.mp4"}, {"windowID", "12"}}
        << codes::kInvalidArguments << "";
    QTest::newRow("window id fraction")
        << "startRecordScreen" << QVariantMap{{"path", "@out.mp4"}, {"windowID", 1.5}}
        << codes::kInvalidArguments << "";
    // A whole number, but above 4294967295, the largest value that fits the 32 bits of an X11
    // window id.
    QTest::newRow("window id too large")
        << "startRecordScreen" << QVariantMap{{"path", "@out.mp4"}, {"windowID", 1e12}}
        << codes::kInvalidArguments << "";
    QTest::newRow("window closed")
        << "startRecordScreen" << QVariantMap{{"path", "@out.mp4"}, {"windowID", "closed"}}
        << codes::kWindowNotFound << "";
    QTest::newRow("window not shown")
        << "startRecordScreen" << QVariantMap{{"path", "@out.mp4"}, {"windowID", "unmapped"}}
        << codes::kWindowNotVisible << "";
    QTest::newRow("no X display") << "startRecordEntireScreen" << QVariantMap{{"path", "@out.mp4"}}
                                  << codes::kDisplayUnavailable << noDisplay;
}

void ScreenRecorderChannelTest::rejectsBadCalls() {
    QFETCH(QString, method);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, code);
    QFETCH(QString, display);

    // "@" stands for the test folder; "closed" and "unmapped" for such windows' ids.
    QFile blocker(path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A connection of its own makes these windows belong to another client than Qt's.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ForeignWindow closed(connection);
    // The window is gone, but its id is kept as a number that no longer names one.
    closed.destroy();
    ForeignWindow unmapped(connection, false);
    // A path that is missing or not a text does not start with "@" and reaches the channel
    // unchanged, as those rows need.
    if (arguments.value("path").toString().startsWith('@')) {
        arguments["path"] = path(arguments.value("path").toString().mid(1));
    }
    if (arguments.value("windowID") == "closed") {
        arguments["windowID"] = closed.id();
    } else if (arguments.value("windowID") == "unmapped") {
        arguments["windowID"] = unmapped.id();
    }

    ScreenRecorderChannel channel(display, nullptr);
    const MethodResult result = call(channel, method, arguments);
    // Only after the call has answered: the server destroys a client's windows when it
    // disconnects, and "unmapped" must still exist while the channel looks it up.
    xcb_disconnect(connection);
    QVERIFY(result.isError());
    QCOMPARE(result.error().code, code);
    QVERIFY(!result.error().message.isEmpty());
    QVERIFY(!channel.isRecording());
    // Nothing written, not even a partial file.
    QCOMPARE(filesIn(dir_->path()), QStringList{"blocker"});
}

void ScreenRecorderChannelTest::rejectsAStartWhileRecording() {
    ScreenRecorderChannel channel;
    QVERIFY(call(channel, "startRecordEntireScreen", {{"path", path("first.mp4")}}).isSuccess());
    // Path and window are both valid, so the running recording is the only reason to refuse.
    const MethodResult second = call(channel, "startRecordScreen",
                                     {{"path", path("second.mp4")}, {"windowID", mover_->winId()}});
    QVERIFY(second.isError());
    QCOMPARE(second.error().code, QString(codes::kAlreadyRecording));
    QTest::qWait(500);
    // The running recording goes on and ends normally; either stop ends it.
    QVERIFY(call(channel, "stopRecordScreen").isSuccess());
    QCOMPARE(MediaProbe::probe(path("first.mp4")).status, MediaInfo::Status::Ok);
    QVERIFY(!QFile::exists(path("second.mp4")));
    // The first stop has already delivered the result, so there is nothing left to answer for.
    QCOMPARE(call(channel, "stopRecordEntireScreen").error().code, QString(codes::kNotRecording));
}

void ScreenRecorderChannelTest::takesAStopSentDuringTheStart() {
    ScreenRecorderChannel channel;
    // Neither call is awaited before the next line, so the stop arrives while the start is still
    // pending. Both must succeed, and the file must hold at least one frame.
    auto start = channel.invokeMethod("startRecordEntireScreen", {{"path", path("quick.mp4")}});
    auto stop = channel.invokeMethod("stopRecordEntireScreen");
    // The start does not complete on the spot: it opens the screen on a worker.
    QVERIFY(!start.isReady());
    QVERIFY(QCoro::waitFor(start).isSuccess());
    QVERIFY(QCoro::waitFor(stop).isSuccess());
    const MediaInfo info = MediaProbe::probe(path("quick.mp4"));
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    QVERIFY(info.frameCount >= 1);
}

void ScreenRecorderChannelTest::completesTheFileWhenDestroyed() {
    auto channel = std::make_unique<ScreenRecorderChannel>();
    QVERIFY(call(*channel, "startRecordEntireScreen", {{"path", path("left.mp4")}}).isSuccess());
    QTest::qWait(500);
    // No stop is sent and no event loop runs before the probe, so the destructor itself has to
    // finish the file before it returns.
    channel.reset();
    const MediaInfo info = MediaProbe::probe(path("left.mp4"));
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    QVERIFY(info.frameCount >= 5);
}

void ScreenRecorderChannelTest::leavesNoFileWhenClosedDuringTheStart() {
    auto channel = std::make_unique<ScreenRecorderChannel>();
    auto start = channel->invokeMethod("startRecordEntireScreen", {{"path", path("orphan.mp4")}});
    QVERIFY(!start.isReady());
    channel.reset();
    // The pending start outlives its channel and must still complete, with an error, or a caller
    // awaiting it would hang.
    const MethodResult result = QCoro::waitFor(start);
    QCOMPARE(result.error().code, QString(codes::kChannelClosed));
    // The recording that opened meanwhile is thrown away on a worker.
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(filesIn(dir_->path()), QStringList{});
}

void ScreenRecorderChannelTest::reportsAFullDisk() {
    // Caps files at 4096 bytes, far less than a recording needs, so a write fails soon after the
    // start. Declared before the channel, it also outlives it.
    tandrel::test::FileSizeLimit fullDisk(4 * 1024);
    QVERIFY(fullDisk.isActive());
    ScreenRecorderChannel channel;
    QSignalSpy ended(&channel, &ScreenRecorderChannel::recordingEnded);
    // The start still succeeds; the failure comes later, while recording.
    QVERIFY(call(channel, "startRecordEntireScreen", {{"path", path("full.mp4")}}).isSuccess());
    // The recording ends by itself at the failed write and keeps nothing.
    QVERIFY(ended.wait(5000));
    QString why;
    QVERIFY2(endedOnce(ended, Reason::Failed, QString(), &why), qPrintable(why));
    QVERIFY(!channel.isRecording());
    // The stop reports why the recording failed instead of kNotRecording, so a caller that ignores
    // the signal still learns of it.
    const MethodResult stopped = call(channel, "stopRecordEntireScreen");
    QVERIFY(stopped.isError());
    QCOMPARE(stopped.error().code, QString(codes::kPathNotWritable));
    QVERIFY(!channel.isRecording());
    // Neither a truncated recording nor its partial file is left.
    QCOMPARE(filesIn(dir_->path()), QStringList{});
}

// The test class is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(ScreenRecorderChannelTest)
#include "tst_screen_recorder_channel.moc"
