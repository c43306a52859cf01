/*
 * Checks GIF export end to end: ffmpeg makes small lossless videos, GifExporter writes a GIF
 * beside one of them, and GifReading or ffmpeg reads the result back for comparison. initTestCase
 * fills the shared temporary folder first, and later tests rely on its two videos. A test that
 * produces a GIF deletes it again before it ends. The cancel and disk-full tests compare directory
 * listings from before and after to show that nothing stays behind.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "file_size_limit.h"
#include "gif_reading.h"
#include "media_tools.h"
#include "platform/media/gif_exporter.h"

using tandrel::GifExporter;
using tandrel::MediaJobControl;
using tandrel::MediaJobOutcome;
using tandrel::testing::GifReading;
using tandrel::testing::MediaTools;

namespace {

// A grey 160 × 120 picture at 10 frames a second with a red 20 × 20 square that moves right
// by 5 pixels a frame for a second, then stands still at x = 60 for a second; then (in the
// "cut" video) the background turns blue.
QString scene(const QString& background) {
    // The box has no duration of its own; shortest=1 ends the overlay with the two-second
    // background, which gives 20 frames. The backslash that reaches ffmpeg keeps the commas inside
    // the expression from splitting the filter chain. At t = 0.9 the square is at 10 + 45 = 55,
    // from t = 1 on at 60.
    return QStringLiteral(
               "color=c=%1:s=160x120:r=10:d=2[bg];color=c=red:s=20x20:r=10[box];"
               "[bg][box]overlay=x='if(lt(t\\,1)\\,10+t*50\\,60)':y=40:shortest=1")
        .arg(background);
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class GifExporterTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void framesAndDelays_data();
    void framesAndDelays();
    void stillPixelsStayAndMovedOnesChange();
    void newSceneNewPalette();
    void picturesMatchTheVideo();
    void offersWidthsBelowTheVideos();
    void cancelLeavesNoGif();
    void fullDiskLeavesNoGif();

  private:
    QString export_(const QString& source, const GifExporter::Options& options);
    // Hidden files count too, so a leftover under a dot name would show. QDir sorts by name, which
    // lets two listings be compared directly.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    QString moving_;
    QString cut_;
};

void GifExporterTest::initTestCase() {
    QVERIFY(dir_.isValid());
    moving_ = dir_.filePath("moving.mp4");
    cut_ = dir_.filePath("cut.mp4");
    // Lossless, so that the still second decodes to identical pictures.
    const QStringList encode{"-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p"};
    QVERIFY(MediaTools::ffmpeg(QStringList{"-filter_complex", scene("gray")} + encode +
                               QStringList{moving_}));
    // Both scenes sit in one filter graph, where link labels must be unique, hence [bg2] and
    // [box2]. concat puts the blue two seconds after the grey ones.
    QVERIFY(MediaTools::ffmpeg(
        QStringList{"-filter_complex",
                    scene("gray") + "[a];" +
                        QString(scene("blue")).replace("[bg]", "[bg2]").replace("[box]", "[box2]") +
                        "[b];[a][b]concat=n=2"} +
        encode + QStringList{cut_}));
}

// Any outcome but Done logs its error and yields an empty path, which callers check before they
// read the GIF.
QString GifExporterTest::export_(const QString& source, const GifExporter::Options& options) {
    MediaJobControl control;
    const MediaJobOutcome outcome = GifExporter::exportBeside(source, options, control);
    if (outcome.status != MediaJobOutcome::Status::Done) {
        qWarning() << outcome.error;
        return {};
    }
    return outcome.path;
}

void GifExporterTest::framesAndDelays_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<QSize>("size");
    // Delays are in hundredths of a second, and a repeated picture lengthens the last delay
    // instead of adding a frame. The 20 source frames hold 11 different pictures: ten with the
    // square at x = 10 to 55, shown for 10 each, and the one at x = 60, shown for 100.
    const QList<int> ten{10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    QTest::newRow("10 a second") << 10 << 0 << 0.0 << 0.0 << (ten + QList<int>{100})
                                 << QSize(160, 120);
    // The samples at 0 to 0.8 s differ; the five from 1.0 to 1.8 s are alike and merge into 5 × 20
    // = 100. The height follows the width: 120 × 80 / 160 = 60.
    QTest::newRow("5 a second, narrower") << 5 << 80 << 0.0 << 0.0
                                          << QList<int>{20, 20, 20, 20, 20, 100} << QSize(80, 60);
    // Five moving pictures from 0.5 to 0.9 s, then the still one from 1.0 s to the cut at 1.5 s,
    // hence 50.
    QTest::newRow("a trimmed part") << 10 << 0 << 0.5 << 1.5
                                    << QList<int>{10, 10, 10, 10, 10, 50} << QSize(160, 120);
}

void GifExporterTest::framesAndDelays() {
    QFETCH(int, rate);
    QFETCH(int, width);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QList<int>, delays);
    QFETCH(QSize, size);
    GifExporter::Options options;
    options.framesPerSecond = rate;
    options.width = width;
    // The options take microseconds, so 0.5 s becomes 500000. Rows with zero for width and both
    // times expect the video's own width and its whole length.
    options.from = qint64(from * 1e6);
    options.to = qint64(to * 1e6);
    const QString gif = export_(moving_, options);
    QVERIFY(!gif.isEmpty());
    QCOMPARE(QFileInfo(gif).dir(), QFileInfo(moving_).dir());
    QVERIFY(gif.endsWith(".gif"));

    const GifReading reading = GifReading::read(read(gif));
    QVERIFY2(reading.ok, qPrintable(reading.problem));
    QCOMPARE(QSize(reading.width, reading.height), size);
    // In a GIF a loop count of 0 means repeating without end.
    QCOMPARE(reading.loopCount, 0);
    // Hides the function read() from here on, so the GIF has to be read above.
    QList<int> read;
    for (const GifReading::Frame& frame : reading.frames) {
        read << frame.delay;
    }
    QCOMPARE(read, delays);
    QVERIFY(QFile::remove(gif));
}

void GifExporterTest::stillPixelsStayAndMovedOnesChange() {
    const QString gif = export_(moving_, GifExporter::Options{});
    QVERIFY(!gif.isEmpty());
    const GifReading reading = GifReading::read(read(gif));
    QVERIFY2(reading.ok, qPrintable(reading.problem));
    QCOMPARE(reading.frames.front().rect, QRect(0, 0, 160, 120));
    for (size_t i = 1; i < reading.frames.size(); ++i) {
        // With a step of 5 pixels the old and new squares cover 25 × 20 together; the limits leave
        // 9 and 8 pixels for the bleeding.
        const GifReading::Frame& frame = reading.frames[i];
        // Only around the square: where it was and where it is (and the colour that bleeds
        // a pixel or two past its edges in the video).
        QVERIFY2(frame.rect.width() <= 34 && frame.rect.height() <= 28,
                 qPrintable(QStringLiteral("frame %1 redraws %2 × %3")
                                .arg(i)
                                .arg(frame.rect.width())
                                .arg(frame.rect.height())));
        // A transparent colour lets still pixels inside the rectangle be left alone, and disposal
        // 1 keeps the picture in place for the next frame to draw on.
        QVERIFY(frame.transparent >= 0);
        QCOMPARE(frame.disposal, 1);
    }
    // The last picture as a player composes it: the square at x = 60 and grey where it was.
    QByteArray rgb;
    // ffmpeg counts from 0, so n = 10 is the eleventh picture, the one with the square at rest.
    QVERIFY(MediaTools::ffmpeg({"-i", gif, "-vf", "select=eq(n\\,10)", "-frames:v", "1", "-f",
                                "rawvideo", "-pix_fmt", "rgb24", "-"},
                               &rgb));
    QCOMPARE(rgb.size(), 160 * 120 * 3);
    auto pixel = [&](int x, int y) {
        // Rows follow each other without padding, three bytes a pixel: (70, 50) starts at (50 ×
        // 160 + 70) × 3 = 24210. The casts keep values above 127 from turning negative where char
        // is signed.
        const char* at = rgb.constData() + (y * 160 + x) * 3;
        return QColor(uchar(at[0]), uchar(at[1]), uchar(at[2]));
    };
    // x = 70 lies in the square's last place, 60 to 79. x = 20 was under it in the first frame, 10
    // to 29, so grey there shows that the trail was redrawn.
    QVERIFY(pixel(70, 50).red() > 200 && pixel(70, 50).green() < 60);
    const QColor left = pixel(20, 50);
    QVERIFY(std::abs(left.red() - 128) < 12 && std::abs(left.green() - 128) < 12);
    QVERIFY(QFile::remove(gif));
}

void GifExporterTest::newSceneNewPalette() {
    const QString gif = export_(cut_, GifExporter::Options{});
    QVERIFY(!gif.isEmpty());
    const GifReading reading = GifReading::read(read(gif));
    QVERIFY2(reading.ok, qPrintable(reading.problem));
    // The first scene draws with the file's palette; the blue one brings its own.
    QVERIFY(!reading.frames.front().localPalette);
    QVERIFY(reading.frames.back().localPalette);
    // The background changes everywhere at the cut, so a frame must cover the whole picture and
    // carry its own palette.
    const auto blueStart = std::find_if(reading.frames.begin(), reading.frames.end(),
                                        [](const GifReading::Frame& frame) {
                                            return frame.rect == QRect(0, 0, 160, 120) &&
                                                   frame.localPalette;
                                        });
    QVERIFY(blueStart != reading.frames.end());
    QVERIFY(QFile::remove(gif));
}

void GifExporterTest::picturesMatchTheVideo() {
    // A busy moving picture at 30 frames a second, made a GIF at 15: frame k shows the
    // video's picture 2k, with still areas that keep what they showed.
    const QString busy = dir_.filePath("busy.mp4");
    QVERIFY(MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30", "-t", "2",
                                "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p", busy}));
    const QString gif = export_(busy, GifExporter::Options{});
    QVERIFY(!gif.isEmpty());
    for (int frame : {1, 7, 14, 29}) {
        const QByteArray shown = MediaTools::greyPicture(gif, frame);
        const double same = MediaTools::difference(shown, MediaTools::greyPicture(busy, 2 * frame));
        QVERIFY2(same < 3.0, qPrintable(QStringLiteral("frame %1 is %2 off").arg(frame).arg(same)));
        // The video picture just before must be further off, which catches a shift by one that the
        // limit of 3 grey levels might let through.
        QVERIFY(MediaTools::difference(shown, MediaTools::greyPicture(busy, 2 * frame - 1)) > same);
    }
    QVERIFY(QFile::remove(gif));
    QVERIFY(QFile::remove(busy));
}

void GifExporterTest::offersWidthsBelowTheVideos() {
    // The video's own width comes first, then the smaller standard ones: 1000 drops 1280 but keeps
    // 960 and 640, and 320 leaves just itself.
    QCOMPARE(GifExporter::widthsFor(1920), (QList<int>{1920, 1280, 960, 640}));
    QCOMPARE(GifExporter::widthsFor(1000), (QList<int>{1000, 960, 640}));
    QCOMPARE(GifExporter::widthsFor(320), (QList<int>{320}));
    QCOMPARE(GifExporter::ratesOffered(), (QList<int>{10, 15, 20, 30}));
}

void GifExporterTest::cancelLeavesNoGif() {
    const QStringList listing = files();
    MediaJobControl control;
    // Cancels from inside the export's own progress call once it is past 30 percent, so that work
    // has already begun.
    control.progress = [&](double fraction) {
        if (fraction > 0.3) {
            control.cancelled = true;
        }
    };
    const MediaJobOutcome outcome = GifExporter::exportBeside(moving_, {}, control);
    QCOMPARE(outcome.status, MediaJobOutcome::Status::Cancelled);
    QCOMPARE(files(), listing);
}

void GifExporterTest::fullDiskLeavesNoGif() {
    const QStringList listing = files();
    MediaJobOutcome outcome;
    {
        // The block confines the limit to the export, so that it is gone before the checks below.
        const tandrel::test::FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        MediaJobControl control;
        outcome = GifExporter::exportBeside(cut_, {}, control);
    }
    QCOMPARE(outcome.status, MediaJobOutcome::Status::Failed);
    QVERIFY2(outcome.error.contains("can't be written"), qPrintable(outcome.error));
    QCOMPARE(files(), listing);
}

QTEST_GUILESS_MAIN(GifExporterTest)
#include "tst_gif_exporter.moc"
