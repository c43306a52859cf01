/*
 * Checks the recording of a part of the screen: the pixels, the refusal of areas that cannot be
 * recorded, the end when a monitor disappears, and pausing. Each test makes its own
 * ScreenRecorderChannel, calls it by method name and judges the file it leaves, through MediaProbe
 * or through ffprobe and ffmpeg run as separate programs. The pixel test compares a decoded frame
 * with a grab of the same area taken before the recording, and the pause test compares a paused
 * recording with an unpaused one. A new temporary directory per test is the only thing the tests
 * share through the class.
 */
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "known_scene.h"
#include "moving_window.h"
#include "platform/media/media_probe.h"
#include "platform/window/recording_frame.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"
#include "sound_server.h"

// After Qt's headers: Xlib's macros would spoil them.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#undef Status

using tandrel::MediaInfo;
using tandrel::MediaProbe;
using tandrel::MethodResult;
using tandrel::RecordingFrame;
using tandrel::ScreenRecorderChannel;
using tandrel::test::KnownScene;
using tandrel::test::MovingWindow;
using tandrel::test::SoundServer;
namespace codes = tandrel::recorder_error;
namespace method = tandrel::recorder_method;

namespace {

// The rate the recordings are expected to have; the limits on gaps and on the number of frames are
// worked out from it.
constexpr int kFramesPerSecond = 30;
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
// In screen coordinates. The areas of the pixel test all lie inside it, so each compared pixel
// belongs to a block of the scene.
const QRect kScene(100, 100, 640, 480);

// Waits for the channel's answer with the event loop running, so signals are still delivered
// during the call.
MethodResult call(ScreenRecorderChannel& channel, const QString& name,
                  const QVariantMap& arguments = {}) {
    return QCoro::waitFor(channel.invokeMethod(name, arguments));
}

QVariantMap regionArguments(const QString& path, const QRect& area) {
    return {{"path", path}, {"x", area.x()}, {"y", area.y()}, {"width", area.width()},
            {"height", area.height()}};
}

// One picture of a file at `seconds`, decoded by the ffmpeg command line.
QImage frameAt(const QString& path, const QSize& size, double seconds) {
    QProcess decoder;
    // Placed before the input, the time is a seek in the file. What comes out is one picture as
    // bare RGB bytes with no header, so the caller has to know its size.
    decoder.start("ffmpeg", {"-v", "error", "-nostdin", "-ss", QString::number(seconds), "-i", path,
                             "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    decoder.waitForFinished(30000);
    const QByteArray data = decoder.readAllStandardOutput();
    // A picture of 320 by 240 is 230400 bytes. Another amount means that nothing was decoded or
    // the video has another size, and the caller gets a null image.
    if (data.size() != size.width() * size.height() * 3) {
        return {};
    }
    // The image only points into `data`, which dies on return, so a deep copy is needed. The line
    // length is given because these rows are packed, while QImage would otherwise expect them
    // padded to four bytes.
    return QImage(reinterpret_cast<const uchar*>(data.constData()), size.width(), size.height(),
                  size.width() * 3, QImage::Format_RGB888)
        .copy();
}

// The largest difference of the three channels, not their sum: (10, 20, 30) against (12, 15, 30)
// is 5.
int channelDistance(QRgb a, QRgb b) {
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

// The times of a file's video packets, in order.
QList<double> packetTimes(const QString& path) {
    QProcess probe;
    // Reads the packets' times only, so no picture needs decoding.
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "packet=pts_time", "-of", "json", path});
    probe.waitForFinished(30000);
    QList<double> times;
    const QJsonArray packets =
        QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value("packets").toArray();
    for (const QJsonValue& packet : packets) {
        times.append(packet["pts_time"].toString().toDouble());
    }
    // Packets lie in the file in decoding order, which can differ from the order they are shown
    // in. The gaps between neighbours mean something only once sorted.
    std::sort(times.begin(), times.end());
    return times;
}

double streamSeconds(const QString& path, const QString& kind) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type,duration", "-of",
                            "json", path});
    probe.waitForFinished(20000);
    const QJsonArray streams =
        QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value("streams").toArray();
    for (const QJsonValue& stream : streams) {
        if (stream["codec_type"].toString() == kind) {
            return stream["duration"].toString().toDouble();
        }
    }
    // No such stream; a real length is never negative, so callers can tell the two apart.
    return -1;
}

// The level of the first channel of a file's sound over blocks of `blockMs`.
QList<double> soundLevels(const QString& path, int blockMs) {
    QProcess decoder;
    // One output channel means that each float is a moment of its own, with no pairs to step over.
    decoder.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-map", "0:a:0", "-f", "f32le",
                             "-ac", "1", "-ar", "48000", "-"});
    decoder.waitForFinished(30000);
    const QByteArray data = decoder.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const float*>(data.constData());
    const qsizetype count = data.size() / qsizetype(sizeof(float));
    // 48 samples are a millisecond at the rate asked for above, so blocks of 50 ms have 2400.
    const qsizetype block = 48 * blockMs;
    QList<double> levels;
    // A last part shorter than a block is dropped, so every level is taken over the same length.
    for (qsizetype at = 0; at + block <= count; at += block) {
        double sum = 0;
        for (qsizetype i = at; i < at + block; ++i) {
            sum += double(samples[i]) * samples[i];
        }
        // The rms of the block. A hole in a tone as long as a block or more pulls at least one of
        // these down.
        levels.append(std::sqrt(sum / double(block)));
    }
    return levels;
}

}  // namespace

// Qt Test runs init and cleanup around every test and every data row, and takes the rows of a test
// from the slot of the same name ending in _data.
class RegionRecordingTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void recordsTheAreaAsOnScreen_data();
    void recordsTheAreaAsOnScreen();
    void refusesAnAreaItCannotRecord_data();
    void refusesAnAreaItCannotRecord();
    void endsWhenTheMonitorGoesAway();
    void leavesThePausesOut();
    void refusesAPauseWithoutARecording_data();
    void refusesAPauseWithoutARecording();

  private:
    // Valid only between init and cleanup, while dir_ is set.
    QString path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void RegionRecordingTest::init() {
    // New for each row, so the refusal test can demand that the directory is empty.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void RegionRecordingTest::cleanup() {
    dir_.reset();
}

void RegionRecordingTest::recordsTheAreaAsOnScreen_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("videoSize");
    QTest::newRow("even sides") << QRect(180, 140, 320, 240) << QSize(320, 240);
    // Both sides are odd here: 321 by 243 becomes 320 by 242, losing the last column and the last
    // row.
    QTest::newRow("odd sides, rounded down") << QRect(151, 133, 321, 243) << QSize(320, 242);
    // 16 is the least a side may have, as the rows with 15 in the refusal test show. A height of
    // 17 is allowed and rounds down to 16.
    QTest::newRow("the smallest") << QRect(300, 300, 16, 17) << QSize(16, 16);
}

void RegionRecordingTest::recordsTheAreaAsOnScreen() {
    QFETCH(QRect, area);
    QFETCH(QSize, videoSize);
    // The grab draws the pointer, the screen's picture does not: keep it off the area, wherever
    // an earlier test left it.
    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(screenRect.bottomRight() - QPoint(2, 2));
    // The move reaches the pointer through the window system, so its position is polled instead of
    // taken for granted.
    QTRY_VERIFY(!area.contains(QCursor::pos()));
    KnownScene scene(kScene);
    scene.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene));
    // The frame marks the area on screen while it is recorded, just outside it.
    RecordingFrame frame;
    // Framed exactly like the recorded area, so a frame drawn a pixel too far in would lie on the
    // edge pixels checked below.
    frame.frame(area);
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Exposed does not yet mean painted; this gives both windows time to draw before the reference
    // is grabbed.
    QTest::qWait(200);
    const QImage screen =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);

    ScreenRecorderChannel channel;
    const QString file = path("area.mp4");
    const MethodResult started = call(channel, method::kStartRecordRegion, regionArguments(file, area));
    QVERIFY2(started.isSuccess(), qPrintable(started.error().message));
    // Long enough for the frame at 0.5 s, which is the one compared.
    QTest::qWait(1000);
    const MethodResult stopped = call(channel, method::kStopRecordEntireScreen);
    QVERIFY2(stopped.isSuccess(), qPrintable(stopped.error().message));

    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    // The size of the stream is the rounded one, which the raw decoding below depends on.
    QCOMPARE(QSize(info.width, info.height), videoSize);
    const QImage recorded = frameAt(file, videoSize, 0.5).convertToFormat(QImage::Format_RGB32);
    // A failed decoding stays null through the conversion and must be caught before any pixel is
    // read.
    QVERIFY(!recorded.isNull());
    // Every pixel as on the screen, the edges too (the frame is not in it), within what the
    // encoder's colour conversion moves a flat block.
    int worstInside = 0;
    // Edge pixels are kept apart from the rest, so that a failure shows whether only the border is
    // off.
    int worstEdge = 0;
    QPoint worstAt;
    for (int y = 0; y < videoSize.height(); ++y) {
        for (int x = 0; x < videoSize.width(); ++x) {
            // The same coordinates fit both pictures because the rounding cuts on the right and at
            // the bottom. The loops stop at the video's size, so the columns and rows cut off are
            // not compared.
            const int distance = channelDistance(recorded.pixel(x, y), screen.pixel(x, y));
            const bool edge = x == 0 || y == 0 || x == videoSize.width() - 1 ||
                              y == videoSize.height() - 1;
            // Next to a colour change the halved colour resolution and the encoder's blocks
            // blend the two colours.
            const QPoint onScene = QPoint(x, y) + area.topLeft() - kScene.topLeft();
            // The position within a block of the scene. For the area at 180,140 the first pixel is
            // at 80,40 of the scene, which starts at 100,100.
            const int inBlockX = onScene.x() % KnownScene::kBlock;
            const int inBlockY = onScene.y() % KnownScene::kBlock;
            constexpr int kMargin = 4;
            // The outer 4 pixels on every side of a block are passed over, including where they
            // fall on the area's edge. What is left of an edge is still compared.
            const bool nearChange = inBlockX < kMargin || inBlockX >= KnownScene::kBlock - kMargin ||
                                    inBlockY < kMargin || inBlockY >= KnownScene::kBlock - kMargin;
            if (nearChange) {
                continue;
            }
            // A reference, so the update below goes to whichever of the two counters this pixel
            // belongs to.
            int& worst = edge ? worstEdge : worstInside;
            if (distance > worst) {
                worst = distance;
                worstAt = QPoint(x, y);
            }
        }
    }
    const QString worst = QString("off by %1 at %2,%3: %4 against %5")
                              .arg(qMax(worstInside, worstEdge))
                              .arg(worstAt.x())
                              .arg(worstAt.y())
                              .arg(QColor(recorded.pixel(worstAt)).name(),
                                   QColor(screen.pixel(worstAt)).name());
    // 12 of 255 in the worst channel, for a single pixel: one wrong pixel is enough to fail, where
    // an average would hide it.
    QVERIFY2(worstInside <= 12, qPrintable(worst));
    QVERIFY2(worstEdge <= 12, qPrintable(worst));
}

void RegionRecordingTest::refusesAnAreaItCannotRecord_data() {
    // The size of all monitors together, so the rows that reach past an edge leave the whole
    // desktop and not just one monitor.
    const QSize screen = QGuiApplication::primaryScreen()->virtualSize();
    QTest::addColumn<QVariantMap>("area");
    // One pixel less than the smallest side that is recorded.
    QTest::newRow("too narrow") << QVariantMap{{"x", 10}, {"y", 10}, {"width", 15}, {"height", 100}};
    QTest::newRow("too low") << QVariantMap{{"x", 10}, {"y", 10}, {"width", 100}, {"height", 15}};
    QTest::newRow("empty") << QVariantMap{{"x", 10}, {"y", 10}, {"width", 0}, {"height", 0}};
    QTest::newRow("left of the screen")
        << QVariantMap{{"x", -4}, {"y", 10}, {"width", 100}, {"height", 100}};
    // Half of this area is on the screen. It must be refused as a whole, not cut down to the part
    // that is visible.
    QTest::newRow("past the right edge")
        << QVariantMap{{"x", screen.width() - 50}, {"y", 10}, {"width", 100}, {"height", 100}};
    QTest::newRow("past the bottom edge")
        << QVariantMap{{"x", 0}, {"y", screen.height() - 20}, {"width", 100}, {"height", 40}};
    // A missing side must be an error and not count as some default.
    QTest::newRow("no height") << QVariantMap{{"x", 10}, {"y", 10}, {"width", 100}};
    // A text that reads as a number is still refused, and so is the fraction below instead of
    // being rounded.
    QTest::newRow("a text") << QVariantMap{{"x", "10"}, {"y", 10}, {"width", 100}, {"height", 100}};
    QTest::newRow("a fraction")
        << QVariantMap{{"x", 10.5}, {"y", 10}, {"width", 100}, {"height", 100}};
}

void RegionRecordingTest::refusesAnAreaItCannotRecord() {
    QFETCH(QVariantMap, area);
    ScreenRecorderChannel channel;
    const QString file = path("refused.mp4");
    // The path is a good one, so the area is the only reason left to refuse the call.
    area.insert("path", file);
    const MethodResult started = call(channel, method::kStartRecordRegion, area);
    QVERIFY(started.isError());
    QCOMPARE(started.error().code, QString(codes::kInvalidArguments));
    QVERIFY(!channel.isRecording());
    QVERIFY(!QFileInfo::exists(file));
    // Looks for hidden files as well, so nothing may be left under another name either.
    QVERIFY(QDir(dir_->path()).isEmpty(QDir::Files | QDir::Hidden | QDir::System));
}

void RegionRecordingTest::endsWhenTheMonitorGoesAway() {
    // A monitor of its own on the left half of the screen, as a second monitor would be.
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display);
    // Guards run in reverse order of their making, so the monitor is removed below while the
    // connection is still open.
    const auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });
    const Window root = DefaultRootWindow(display);
    const Atom name = XInternAtom(display, "TANDREL-TEST", False);
    // Given no outputs, so it exists only as an entry on the X server that the test can delete at
    // will.
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, 0);
    QVERIFY(monitor);
    monitor->name = name;
    // The recorded area, 480 by 270 at 100,120, lies wholly inside this monitor.
    monitor->x = 0;
    monitor->y = 0;
    monitor->width = 960;
    monitor->height = 1080;
    // In millimetres: 960 pixels over 254 mm are 96 to the inch.
    monitor->mwidth = 254;
    monitor->mheight = 286;
    XRRSetMonitor(display, root, monitor);
    XRRFreeMonitors(monitor);
    // Xlib buffers requests; the sync makes sure the server has handled the new monitor before the
    // recording starts.
    XSync(display, False);
    bool deleted = false;
    // Removes the monitor when a check fails early, as it would otherwise stay on the X server for
    // the tests that follow. The flag keeps it from being deleted twice.
    const auto removeMonitor = qScopeGuard([&] {
        if (!deleted) {
            XRRDeleteMonitor(display, root, name);
            XSync(display, False);
        }
    });

    MovingWindow mover(QRect(100, 120, 480, 270));
    mover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mover));
    ScreenRecorderChannel channel;
    QSignalSpy ended(&channel, &ScreenRecorderChannel::recordingEnded);
    const QString file = path("unplugged.mp4");
    const MethodResult started =
        call(channel, method::kStartRecordRegion, regionArguments(file, QRect(100, 120, 480, 270)));
    QVERIFY2(started.isSuccess(), qPrintable(started.error().message));
    QTest::qWait(1500);
    // Still recording up to here, so the end seen below comes from taking the monitor away.
    QCOMPARE(ended.count(), 0);
    XRRDeleteMonitor(display, root, name);
    XSync(display, False);
    deleted = true;

    // Ended by itself, keeping what was recorded; the stop then answers as that finish did.
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.first().at(0).value<ScreenRecorderChannel::EndReason>(),
             ScreenRecorderChannel::EndReason::SourceEnded);
    QCOMPARE(ended.first().at(1).toString(), QFileInfo(file).absoluteFilePath());
    QVERIFY(!channel.isRecording());
    // Probed before the stop is called: the file has to be complete once the end is announced.
    const MediaInfo info = MediaProbe::probe(file);
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    // About 1.5 s were recorded before the monitor went; at least 1 s of it must be in the file.
    QVERIFY2(info.durationSeconds >= 1.0, qPrintable(QString::number(info.durationSeconds)));
    QVERIFY(call(channel, method::kStopRecordEntireScreen).isSuccess());
}

void RegionRecordingTest::leavesThePausesOut() {
    // The other tests here record without sound, so the server lives only as long as this one.
    SoundServer server;
    QVERIFY(server.isRunning());
    MovingWindow mover(QRect(100, 120, 480, 270));
    mover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mover));

    // One channel makes both recordings, so the second also has to start cleanly after the first
    // was stopped.
    ScreenRecorderChannel channel;
    // Records for 3 s of wall time, paused for `pauseMs` in the middle; answers how much
    // longer the video is than the time recorded (the first frame is in before the start
    // answers, and the last lasts a frame).
    const auto record = [&](const QString& file, int pauseMs, double* pausedSeconds) -> double {
        QVariantMap arguments = regionArguments(file, QRect(100, 120, 480, 270));
        arguments.insert("sound", "microphone");
        arguments.insert("soundDevice", "mic");
        const MethodResult started = call(channel, method::kStartRecordRegion, arguments);
        if (!started.isSuccess()) {
            qWarning() << started.error().message;
            // QVERIFY cannot be used in a lambda that returns a value, so a failure is told by a
            // number that no real difference comes near. The check after both recordings catches
            // it.
            return -100;
        }
        // Started once the channel has answered, so the time the start itself takes is not counted
        // as recorded.
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(1500);
        QElapsedTimer paused;
        // Runs from before the pause call until after the resume has answered, so the time of both
        // calls counts as paused.
        paused.start();
        if (pauseMs > 0) {
            if (!call(channel, method::kPauseRecord).isSuccess() || !channel.isPaused()) {
                return -100;
            }
            QTest::qWait(pauseMs);
            if (!call(channel, method::kResumeRecord).isSuccess() || channel.isPaused()) {
                return -100;
            }
        }
        *pausedSeconds = pauseMs > 0 ? paused.elapsed() / 1000.0 : 0;
        QTest::qWait(1500);
        // With 5.02 s on the clock and 2.01 s of them paused, 3.01 s were recorded.
        const double recorded = wall.elapsed() / 1000.0 - *pausedSeconds;
        if (!call(channel, method::kStopRecordEntireScreen).isSuccess()) {
            return -100;
        }
        // A file without a video gives -1 here, less the 3 s or so recorded, which also falls
        // below the limit checked afterwards.
        return streamSeconds(file, "video") - recorded;
    };
    double pausedSeconds = 0;
    // The yardstick: what starting and stopping add to a video is in both recordings and drops out
    // when the two are compared.
    const double plainExtra = record(path("plain.mp4"), 0, &pausedSeconds);
    const QString file = path("paused.mp4");
    const double pausedExtra = record(file, 2000, &pausedSeconds);
    QVERIFY(plainExtra > -1 && pausedExtra > -1);
    // The value is from the second recording, which overwrote that of the first.
    QVERIFY(pausedSeconds >= 2.0);
    // Two seconds shorter than the time it ran, within a frame (the recording thread takes up
    // a pause at its next frame).
    QVERIFY2(std::fabs(pausedExtra - plainExtra) <= kFrameSeconds + 0.01,
             qPrintable(QString("%1 s over the time recorded with the pause, %2 s without")
                            .arg(pausedExtra)
                            .arg(plainExtra)));
    const double videoSeconds = streamSeconds(file, "video");
    const double expected = videoSeconds;
    // No gap and no frozen stretch: the frames follow each other at the frame rate.
    const QList<double> times = packetTimes(file);
    // A tenth of the frames may be missing: for 3 s at least 81 of 90.
    QVERIFY(times.size() >= int(0.9 * expected * kFramesPerSecond));
    double widest = 0;
    for (qsizetype i = 1; i < times.size(); ++i) {
        widest = std::max(widest, times[i] - times[i - 1]);
    }
    // Three frames are 0.1 s. A pause left in the file as a gap would be 2 s wide.
    QVERIFY2(widest <= 3 * kFrameSeconds, qPrintable(QString("a %1 s gap").arg(widest)));
    // The sound pauses with the picture: as long as it, and the tone goes on without a hole
    // where the pause was.
    const double soundSeconds = streamSeconds(file, "audio");
    // Sound that ran on through the pause would be about 2 s longer than the picture.
    QVERIFY2(std::fabs(soundSeconds - videoSeconds) <= 0.05,
             qPrintable(QString("sound %1 s, picture %2 s").arg(soundSeconds).arg(videoSeconds)));
    const QList<double> levels = soundLevels(file, 50);
    // More than 2 s of blocks, so the loop below has at least 29 to look at and cannot pass for
    // want of sound.
    QVERIFY(levels.size() > 40);
    // The encoder's start and end are left out.
    for (qsizetype i = 6; i < levels.size() - 6; ++i) {
        QVERIFY2(levels[i] > 0.05, qPrintable(QString("silence at %1 ms").arg(i * 50)));
    }
}

void RegionRecordingTest::refusesAPauseWithoutARecording_data() {
    QTest::addColumn<QString>("name");
    // Turned into a QString because the column's type has to match the data exactly.
    QTest::newRow("pause") << QString(method::kPauseRecord);
    QTest::newRow("resume") << QString(method::kResumeRecord);
}

void RegionRecordingTest::refusesAPauseWithoutARecording() {
    QFETCH(QString, name);
    ScreenRecorderChannel channel;
    const MethodResult answer = call(channel, name);
    QVERIFY(answer.isError());
    // With no recording under way the call must answer with this error, and must not leave the
    // channel paused for a later one.
    QCOMPARE(answer.error().code, QString(codes::kNotRecording));
    QVERIFY(!channel.isPaused());
}

// The include below brings in the moc output that a Q_OBJECT class declared in a .cpp needs.
QTEST_MAIN(RegionRecordingTest)
#include "tst_region_recording.moc"
