/*
 * Plays generated clips through MediaPlayer with a VideoOutput attached, and checks loading,
 * playing to the end, seeking, pausing, failing files and destruction order. initTestCase makes
 * the fixtures once in a temporary folder, and the tests open them by name. The player works
 * asynchronously: commands return at once, and the tests then wait for a signal or poll a property
 * with the QTRY macros while the event loop runs. Positions and durations are in microseconds.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/player/media_player.h"
#include "platform/player/video_output.h"
#include "test_video.h"

using tandrel::MediaPlayer;
using tandrel::VideoOutput;

Q_DECLARE_METATYPE(MediaPlayer::SeekMode)

namespace {

constexpr qint64 kSecond = 1000000;
// The length of one frame at 25 frames a second, 40000; it serves as the tolerance for positions.
constexpr qint64 kFrame = kSecond / 25;

// A player with its picture on screen, the way the preview holds them: the output goes first.
struct Playback {
    // Declared before output, which takes its address: members are built in this order and
    // destroyed in reverse, so the player outlives the output.
    MediaPlayer player;
    VideoOutput output{&player};

    explicit Playback(const QString& path) {
        output.resize(320, 240);
        output.show();
        player.open(path);
    }
};

// Call this straight after open, before the event loop runs again: the spy sees only signals
// emitted from here on, and a loaded signal that had already passed would cost the full ten
// seconds and return false.
bool waitLoaded(MediaPlayer& player) {
    QSignalSpy loaded(&player, &MediaPlayer::loaded);
    return loaded.wait(10000);
}

}  // namespace

class MediaPlayerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void loadsAndReadsTheFacts();
    void playsToTheEnd();
    void seeks_data();
    void seeks();
    void pausesAndResumes();
    void reportsFilesItCannotPlay_data();
    void reportsFilesItCannotPlay();
    void goesBeforeItsOutput();

  private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

// Runs once before the tests; if a check fails here, Qt Test runs none of them.
void MediaPlayerTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY2(tandrel::testing::makeTestVideo(path("clip.mp4")),
             "ffmpeg is needed to make the video fixtures");
    QVERIFY(tandrel::testing::makeTruncatedVideo(path("truncated.mp4")));

    QFile empty(path("empty.mp4"));
    // Opening for writing is enough to create the file with zero bytes.
    QVERIFY(empty.open(QIODevice::WriteOnly));
    QFile text(path("notes.mp4"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("just some words, and no pictures at all\n");
    text.close();
    QImage still(64, 48, QImage::Format_RGB32);
    still.fill(Qt::darkGreen);
    QVERIFY(still.save(path("still.png")));
    // A folder with a video's suffix: the name alone must not make it playable.
    QVERIFY(QDir(dir_.path()).mkdir("folder.mp4"));
}

void MediaPlayerTest::loadsAndReadsTheFacts() {
    Playback playback(path("clip.mp4"));
    MediaPlayer& player = playback.player;
    QSignalSpy durations(&player, &MediaPlayer::durationChanged);
    QVERIFY(waitLoaded(player));
    // Duration and picture size may become known only after loaded, so they are polled rather than
    // compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(player.duration(), 2 * kSecond, 5000);
    QVERIFY(!durations.isEmpty());
    QTRY_COMPARE(player.videoSize(), QSize(320, 240));
    QVERIFY(player.hasVideo());
    // Nobody called play: open starts playback by itself.
    QVERIFY(player.isPlaying());
    QVERIFY(player.errorString().isEmpty());

    // The test picture is colourful: a drawn frame is not the black of an empty surface.
    QTRY_VERIFY_WITH_TIMEOUT(!playback.output.grabFrame().isNull(), 5000);
    const QImage frame = playback.output.grabFrame();
    QCOMPARE(frame.size(), QSize(320, 240));
    // Samples the point (40, 60) of the 320 by 240 picture; value is the brightness from 0 to 255.
    QVERIFY(frame.pixelColor(frame.width() / 8, frame.height() / 4).value() > 100);
}

void MediaPlayerTest::playsToTheEnd() {
    Playback playback(path("clip.mp4"));
    MediaPlayer& player = playback.player;
    QSignalSpy ended(&player, &MediaPlayer::endOfFile);
    QSignalSpy positions(&player, &MediaPlayer::positionChanged);
    QVERIFY(ended.wait(10000));
    QTRY_VERIFY(!player.isPlaying());
    // Two seconds at 25 frames a second are 50 frames, so more than ten position changes leaves
    // ample room for updates that are merged or skipped.
    QVERIFY(positions.size() > 10);
    // It stays on the last frame.
    QVERIFY2(player.position() >= 2 * kSecond - 2 * kFrame, qPrintable(QString::number(player.position())));
    // With the check above, the final position has to lie between 1920000 and 2000000, that is
    // within two frames of the end.
    QVERIFY(player.position() <= 2 * kSecond);
    QVERIFY(player.state().endReached);

    // Playing again starts over.
    player.play();
    QTRY_VERIFY(player.isPlaying());
    // Staying at the end would keep the position near 2000000; only a restart brings it below one
    // second.
    QTRY_VERIFY(player.position() < kSecond);
}

// Values streamed into a row must have exactly the type of their column, hence the qint64 casts
// around plain numbers.
void MediaPlayerTest::seeks_data() {
    QTest::addColumn<qint64>("target");
    QTest::addColumn<MediaPlayer::SeekMode>("mode");
    QTest::addColumn<qint64>("expected");
    using Mode = MediaPlayer::SeekMode;
    QTest::newRow("exact") << qint64(1200000) << Mode::Exact << qint64(1200000);
    QTest::newRow("exact, between frames") << qint64(520000) << Mode::Exact << qint64(520000);
    // The nearest earlier keyframe of the clip is expected at one second, so a target of 1300000
    // lands on 1000000.
    QTest::newRow("keyframe before") << qint64(1300000) << Mode::Keyframe << kSecond;
    QTest::newRow("start") << qint64(0) << Mode::Exact << qint64(0);
    QTest::newRow("before the start") << qint64(-5 * kSecond) << Mode::Exact << qint64(0);
    // A target beyond the end is held at the start of the last frame: 2000000 - 40000 = 1960000.
    QTest::newRow("past the end") << 60 * kSecond << Mode::Exact << 2 * kSecond - kFrame;
}

void MediaPlayerTest::seeks() {
    QFETCH(qint64, target);
    QFETCH(MediaPlayer::SeekMode, mode);
    QFETCH(qint64, expected);

    Playback playback(path("clip.mp4"));
    MediaPlayer& player = playback.player;
    QVERIFY(waitLoaded(player));
    // Paused first, so that playback does not move the position away from the seek target while it
    // is being compared.
    player.pause();
    QTRY_VERIFY(!player.isPlaying());
    QTRY_VERIFY(player.duration() > 0);
    player.seek(target, mode);
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(player.position() - expected) < kFrame, qPrintable(QString::number(player.position())), 5000);
    // And it stays there while paused.
    QTest::qWait(200);
    QVERIFY2(qAbs(player.position() - expected) < kFrame, qPrintable(QString::number(player.position())));
}

void MediaPlayerTest::pausesAndResumes() {
    Playback playback(path("clip.mp4"));
    MediaPlayer& player = playback.player;
    QSignalSpy playing(&player, &MediaPlayer::playingChanged);
    QVERIFY(waitLoaded(player));
    // Playback has to be under way before the pause, so that the position held below is a real one
    // and not zero.
    QTRY_VERIFY(player.position() > 0);
    player.playOrPause();
    QTRY_VERIFY(!player.isPlaying());
    // Earlier emissions may report the start of playback, so only the last one is looked at.
    QCOMPARE(playing.last().first().toBool(), false);
    // Read only once isPlaying is false, because the pause takes effect some time after the call.
    // From then on the position must not move at all.
    const qint64 held = player.position();
    QTest::qWait(300);
    QCOMPARE(player.position(), held);

    // The call is a toggle, so it resumes only because the paused state was confirmed above.
    player.playOrPause();
    QTRY_VERIFY(player.isPlaying());
    QTRY_VERIFY(player.position() > held);
}

void MediaPlayerTest::reportsFilesItCannotPlay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");  // opens, but has no moving picture
    QTest::newRow("truncated recording") << "truncated.mp4" << false;
    QTest::newRow("empty file") << "empty.mp4" << false;
    QTest::newRow("text") << "notes.mp4" << false;
    QTest::newRow("folder") << "folder.mp4" << false;
    QTest::newRow("missing") << "missing.mp4" << false;
    QTest::newRow("still picture") << "still.png" << true;
}

void MediaPlayerTest::reportsFilesItCannotPlay() {
    QFETCH(QString, name);
    QFETCH(bool, opens);
    Playback playback(dir_.filePath(name));
    MediaPlayer& player = playback.player;
    if (opens) {
        QVERIFY(waitLoaded(player));
        // A still picture loads without an error, but must not be taken for a video.
        QVERIFY(!player.hasVideo());
    } else {
        // The file was already opened by Playback, so the error has to arrive later through the
        // event loop for this spy to see it.
        QSignalSpy failed(&player, &MediaPlayer::errorOccurred);
        QVERIFY(failed.wait(10000));
        QVERIFY(!failed.first().first().toString().isEmpty());
        QCOMPARE(player.errorString(), failed.first().first().toString());
        QVERIFY(!player.hasVideo());
        QCOMPARE(player.duration(), 0);
    }
    // The player still takes commands, and the next file plays.
    player.seek(kSecond);
    player.open(path("clip.mp4"));
    QVERIFY(waitLoaded(player));
    QVERIFY(player.hasVideo());
    // A successful open also clears the error text left by the file before.
    QVERIFY(player.errorString().isEmpty());
}

void MediaPlayerTest::goesBeforeItsOutput() {
    // Held by pointer so that it can be destroyed while the output still lives, the reverse of the
    // order in Playback.
    auto player = std::make_unique<MediaPlayer>();
    VideoOutput output(player.get());
    output.resize(160, 120);
    output.show();
    player->open(path("clip.mp4"));
    QVERIFY(waitLoaded(*player));
    // Waits for a drawn frame, so that the player goes away while rendering is really in use.
    QTRY_VERIFY(!output.grabFrame().isNull());
    player.reset();
    QVERIFY(!output.isReady());
    QTest::qWait(100);  // late frame notices find nothing to draw
}

// The tests show widgets, so they need the full application object that this macro creates.
QTEST_MAIN(MediaPlayerTest)
#include "tst_media_player.moc"
