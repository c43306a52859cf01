/*
 * Checks that VideoTrimmer cuts at the exact picture, leaves the original alone and copies what it
 * can. initTestCase makes three short videos: H.264 with and without reordered pictures, and one
 * in another codec that must be refused. The main test works out the expected picture numbers from
 * the times, then compares pictures, sound and packet sizes with the original through ffmpeg and
 * ffprobe. The refusal, disk-full and cancel tests compare directory listings to show that no
 * partial file remains.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "file_size_limit.h"
#include "media_tools.h"
#include "platform/media/video_trimmer.h"

using tandrel::MediaJobControl;
using tandrel::MediaJobOutcome;
using tandrel::VideoTrimmer;
using tandrel::testing::MediaTools;

namespace {

// Also the keyframe distance of the H.264 fixtures, so keyframes fall on whole seconds; the packet
// comparison in cutsAtThePicture counts on this.
constexpr int kRate = 25;
constexpr double kLength = 6.0;

// Rounds instead of truncating, so that a product a hair below a whole number doesn't lose a
// microsecond.
qint64 micro(double seconds) {
    return qint64(std::llround(seconds * 1e6));
}

// Empty when the file can't be opened, which a real digest of 32 bytes never is.
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Packets come in file order, which is also picture order only in a video without reordered
// pictures. csv=p=0 leaves just the number on a line.
QList<int> packetSizes(const QString& path) {
    QList<int> sizes;
    const QString text = MediaTools::ffprobe(
        {"-select_streams", "v:0", "-show_entries", "packet=size", "-of", "csv=p=0", path});
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        sizes << line.trimmed().toInt();
    }
    return sizes;
}

}  // namespace

class VideoTrimmerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cutsAtThePicture_data();
    void cutsAtThePicture();
    void refuses_data();
    void refuses();
    void fullDiskLeavesOnlyTheOriginal();
    void cancelLeavesOnlyTheOriginal();

  private:
    QString makeVideo(const QString& name, const QStringList& codec);
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
};

// The codec options stand after both inputs, so they apply to the output. Gives an empty path when
// ffmpeg fails.
QString VideoTrimmerTest::makeVideo(const QString& name, const QStringList& codec) {
    const QString path = dir_.filePath(name);
    // A moving picture that differs in every frame, a keyframe every second, and a tone.
    const QStringList arguments =
        QStringList{"-f", "lavfi", "-i", QStringLiteral("testsrc=size=320x240:rate=%1").arg(kRate),
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t",
                    QString::number(kLength)} +
        codec + QStringList{"-c:a", "aac", "-pix_fmt", "yuv420p", path};
    return MediaTools::ffmpeg(arguments) ? path : QString();
}

void VideoTrimmerTest::initTestCase() {
    QVERIFY(dir_.isValid());
    // Equal largest and smallest distances, with scene-cut detection off, put a keyframe at
    // exactly every 25th picture: 0, 25, 50 and so on.
    const QStringList h264{"-c:v", "libx264", "-g", "25", "-keyint_min", "25", "-sc_threshold", "0"};
    // Without B-frames the stored order is the shown order; the next video has up to two in a row,
    // so there the orders differ.
    QVERIFY(!makeVideo("plain.mp4", h264 + QStringList{"-bf", "0"}).isEmpty());
    QVERIFY(!makeVideo("reordered.mp4", h264 + QStringList{"-bf", "2"}).isEmpty());
    QVERIFY(!makeVideo("mpeg4.mp4", {"-c:v", "mpeg4"}).isEmpty());
}

void VideoTrimmerTest::cutsAtThePicture_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    // 1.48 s × 25 is picture 37, between the keyframes 25 and 50.
    QTest::newRow("inside a group") << "plain.mp4" << 1.48 << 4.2;
    QTest::newRow("on a keyframe") << "plain.mp4" << 2.0 << 5.0;
    // Pictures 55 to 67 lie between the keyframes 50 and 75, so the cut contains no keyframe of
    // the original.
    QTest::newRow("within one group") << "plain.mp4" << 2.2 << 2.7;
    // An end past the video's six seconds is cut back to its length rather than refused.
    QTest::newRow("to the end") << "plain.mp4" << 3.33 << 60.0;
    QTest::newRow("reordered, inside a group") << "reordered.mp4" << 1.48 << 4.2;
    QTest::newRow("reordered, ending inside a group") << "reordered.mp4" << 0.5 << 3.5;
}

void VideoTrimmerTest::cutsAtThePicture() {
    QFETCH(QString, source);
    QFETCH(double, from);
    QFETCH(double, to);
    const QString original = dir_.filePath(source);
    const QByteArray before = digest(original);

    MediaJobControl control;
    // Starts below any real fraction, so a callback that never ran would fail the check for 1.0.
    double lastProgress = -1;
    control.progress = [&](double fraction) { lastProgress = fraction; };
    const MediaJobOutcome outcome =
        VideoTrimmer::trimBeside(original, {micro(from), micro(to)}, control);
    QVERIFY2(outcome.status == MediaJobOutcome::Status::Done, qPrintable(outcome.error));
    QCOMPARE(QFileInfo(outcome.path).dir(), QFileInfo(original).dir());
    QVERIFY(QFileInfo(outcome.path).fileName().contains("-trimmed"));
    QCOMPARE(lastProgress, 1.0);
    QCOMPARE(digest(original), before);

    // The first picture is the one shown at the start of the cut, not a neighbour.
    const int first = int(std::floor(from * kRate + 1e-6));
    // The end is exclusive, and a picture that has begun by then still counts. For 2.2 to 2.7 s,
    // first is 55 and end is 67.5 rounded up to 68, so 13 pictures. The 1e-6 absorbs
    // floating-point error where a time falls exactly on a picture.
    const int end = int(std::ceil(std::min(to, kLength) * kRate - 1e-6));
    const QByteArray shown = MediaTools::greyPicture(outcome.path, 0);
    const double atStart = MediaTools::difference(shown, MediaTools::greyPicture(original, first));
    QVERIFY2(atStart < 2.0, qPrintable(QString::number(atStart)));
    // Both neighbours must differ more than the right picture does, which catches a cut that is
    // off by one.
    QVERIFY(MediaTools::difference(shown, MediaTools::greyPicture(original, first + 1)) > atStart);
    if (first > 0) {
        QVERIFY(MediaTools::difference(shown, MediaTools::greyPicture(original, first - 1)) >
                atStart);
    }
    QCOMPARE(MediaTools::pictureCount(outcome.path), end - first);
    QCOMPARE(MediaTools::decodeProblems(outcome.path), QString());

    // The sound starts with the first picture and lasts to the cut's end (or the sound's).
    const double sound = MediaTools::duration(outcome.path, "a:0");
    // The sound starts at the first picture's own time, not at the requested one: from 3.33 s the
    // first picture is 83, which begins at 83 / 25 = 3.32 s. The 3 ms allowed are far less than an
    // AAC packet of 1024 samples, about 21 ms at 48 kHz.
    const double expected =
        std::min(to, MediaTools::duration(original, "a:0")) - double(first) / kRate;
    QVERIFY2(std::abs(sound - expected) < 0.003,
             qPrintable(QStringLiteral("%1 s of sound for %2 s").arg(sound).arg(expected)));

    if (source == "plain.mp4") {
        // After the next keyframe (which carries the parameter sets again) the pictures are
        // the original's, copied.
        const QList<int> mine = packetSizes(outcome.path);
        const QList<int> theirs = packetSizes(original);
        // Skips the pictures before the next keyframe and that keyframe itself. For first = 37
        // this is 50 - 37 + 1 = 14, so packet 14 is compared with the original's 51. A start on a
        // keyframe compares from packet 0. For first = 55 it gives 21, past the 13 pictures of
        // that cut, so nothing is compared.
        const int copiedFrom = first % kRate == 0 ? 0 : (first / kRate + 1) * kRate - first + 1;
        for (int i = copiedFrom; i < mine.size(); ++i) {
            QCOMPARE(mine[i], theirs[first + i]);
        }
    }
}

void VideoTrimmerTest::refuses_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("words");
    QTest::newRow("not H.264") << "mpeg4.mp4" << 1.0 << 2.0 << "without encoding all of it again";
    // Equal times are refused as well, since the cut would be empty.
    QTest::newRow("start at the end") << "plain.mp4" << 2.0 << 2.0 << "must come before its end";
    QTest::newRow("start after the end") << "plain.mp4" << 3.0 << 1.0 << "must come before";
    QTest::newRow("missing file") << "gone.mp4" << 1.0 << 2.0 << "no longer exists";
    QTest::newRow("not a video") << "noise.mp4" << 1.0 << 2.0 << "can't be read";
}

void VideoTrimmerTest::refuses() {
    QFETCH(QString, source);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, words);
    // Written before the listing is taken, so that the listing includes it, and closed so that its
    // bytes are on disk before the trimmer reads them.
    QFile noise(dir_.filePath("noise.mp4"));
    QVERIFY(noise.open(QIODevice::WriteOnly));
    noise.write(QByteArray(5000, 'z'));
    noise.close();
    const QStringList before = files();

    MediaJobControl control;
    const MediaJobOutcome outcome =
        VideoTrimmer::trimBeside(dir_.filePath(source), {micro(from), micro(to)}, control);
    QCOMPARE(outcome.status, MediaJobOutcome::Status::Failed);
    QVERIFY2(outcome.error.contains(words), qPrintable(outcome.error));
    QCOMPARE(files(), before);
}

void VideoTrimmerTest::fullDiskLeavesOnlyTheOriginal() {
    const QString original = dir_.filePath("plain.mp4");
    const QByteArray before = digest(original);
    const QStringList listing = files();
    MediaJobOutcome outcome;
    {
        // The limit lasts only for the trim; the outcome is declared outside the block so that it
        // can be checked afterwards.
        const tandrel::test::FileSizeLimit limit(48 * 1024);
        QVERIFY(limit.isActive());
        MediaJobControl control;
        outcome = VideoTrimmer::trimBeside(original, {micro(0.3), micro(5.5)}, control);
    }
    QCOMPARE(outcome.status, MediaJobOutcome::Status::Failed);
    QVERIFY2(outcome.error.contains("can't be written"), qPrintable(outcome.error));
    QCOMPARE(files(), listing);
    QCOMPARE(digest(original), before);
}

void VideoTrimmerTest::cancelLeavesOnlyTheOriginal() {
    const QStringList listing = files();
    MediaJobControl control;
    // Sets the flag while the trim is running, past 20 percent, rather than before it starts.
    control.progress = [&](double fraction) {
        if (fraction > 0.2) {
            control.cancelled = true;
        }
    };
    const MediaJobOutcome outcome =
        VideoTrimmer::trimBeside(dir_.filePath("plain.mp4"), {micro(0.3), micro(5.5)}, control);
    QCOMPARE(outcome.status, MediaJobOutcome::Status::Cancelled);
    QCOMPARE(files(), listing);
}

QTEST_GUILESS_MAIN(VideoTrimmerTest)
#include "tst_video_trimmer.moc"
