/*
 * Checks what MediaProbe reports for good, odd and broken inputs. initTestCase writes the fixtures
 * into a temporary folder, most of them by hand and the video with ffmpeg. A data table then pairs
 * file names with the expected status, size and codec, and two further tests cover names that look
 * like protocols and the coroutine variant.
 */
#include <qcoro/qcorotask.h>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/media/media_probe.h"

using tandrel::MediaInfo;
using tandrel::MediaProbe;

// Lets the status travel in a QVariant, which the data table and QFETCH need.
Q_DECLARE_METATYPE(MediaInfo::Status)

namespace {

// Half a second of 16-bit mono silence at 8 kHz in a RIFF/WAVE file.
QByteArray silentWave() {
    // 4000 samples at 8000 a second make the half second; at two bytes each they take 8000 bytes.
    const quint32 samples = 4000;
    const quint32 dataBytes = samples * 2;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    // WAVE numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out the file's first 8 bytes: 36 more bytes of header and 8000 of data
    // give 8036.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // In order: chunk length 16, PCM, one channel, 8000 samples a second, 8000 × 2 = 16000 bytes a
    // second, 2 bytes for a sample of all channels, 16 bits a sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    wave.append(QByteArray(dataBytes, '\0'));
    return wave;
}

// A failed check returns from this helper and marks the test as failed, but the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class MediaProbeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void probe_data();
    void probe();
    void takesNamesLiterally();
    void probesOnAWorker();

  private:
    QTemporaryDir dir_;
};

void MediaProbeTest::initTestCase() {
    QVERIFY(dir_.isValid());
    // Unequal sides make a swap of width and height show.
    QImage picture(123, 45, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(dir_.filePath("picture.png")));
    writeFile(dir_.filePath("sound.wav"), silentWave());
    // ffmpeg's metadata format can be opened yet holds no streams, which sets this file apart from
    // the garbage below.
    writeFile(dir_.filePath("metadata.txt"), ";FFMETADATA1\ntitle=nothing to play\n");
    writeFile(dir_.filePath("garbage.mp4"), QByteArray(4096, '\x5a'));
    writeFile(dir_.filePath("empty.mp4"), {});
    QVERIFY(QDir(dir_.path()).mkdir("folder.mp4"));

    // One second of 25 fps H.264 made by the ffmpeg command line (installed with the deps).
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is needed to make the video fixture");
    QProcess process;
    process.start(ffmpeg,
                  {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "1",
                   "-c:v", "libx264", "-pix_fmt", "yuv420p", dir_.filePath("video.mp4")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
}

void MediaProbeTest::probe_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<MediaInfo::Status>("status");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("codec");

    using S = MediaInfo::Status;
    QTest::newRow("H.264 video") << "video.mp4" << S::Ok << 320 << 240 << "h264";
    QTest::newRow("PNG picture") << "picture.png" << S::Ok << 123 << 45 << "png";
    QTest::newRow("sound only") << "sound.wav" << S::NoSize << 0 << 0 << "pcm_s16le";
    QTest::newRow("no streams") << "metadata.txt" << S::NoStreams << 0 << 0 << "";
    QTest::newRow("garbage") << "garbage.mp4" << S::Unreadable << 0 << 0 << "";
    QTest::newRow("empty file") << "empty.mp4" << S::Unreadable << 0 << 0 << "";
    // No fixture of this name is ever made.
    QTest::newRow("missing") << "missing.mp4" << S::Unreadable << 0 << 0 << "";
    QTest::newRow("folder") << "folder.mp4" << S::Unreadable << 0 << 0 << "";
}

void MediaProbeTest::probe() {
    QFETCH(QString, name);
    QFETCH(MediaInfo::Status, status);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, codec);

    const MediaInfo info = MediaProbe::probe(dir_.filePath(name));
    QCOMPARE(info.status, status);
    QCOMPARE(info.width, width);
    QCOMPARE(info.height, height);
    QCOMPARE(info.hasSize(), status == MediaInfo::Status::Ok);
    // An error text belongs to Unreadable alone; a file with only sound, or with no streams, still
    // counts as read.
    QCOMPARE(info.errorString.isEmpty(), status != MediaInfo::Status::Unreadable);
    // An empty codec in the table means that the codec isn't compared.
    if (!codec.isEmpty()) {
        QCOMPARE(info.codecName, codec);
    }
    if (name == "video.mp4") {
        QCOMPARE(info.pixelFormat, QString("yuv420p"));
        // One second at 25 frames a second.
        QCOMPARE(info.frameCount, 25);
        QVERIFY2(qAbs(info.durationSeconds - 1.0) < 0.05,
                 qPrintable(QString::number(info.durationSeconds)));
    }
    if (name == "sound.wav") {
        QVERIFY(info.pixelFormat.isEmpty());
        // 4000 samples / 8000 a second = 0.5 s.
        QVERIFY2(qAbs(info.durationSeconds - 0.5) < 0.01,
                 qPrintable(QString::number(info.durationSeconds)));
    }
}

void MediaProbeTest::takesNamesLiterally() {
    // A file whose name reads like a protocol ("http:…", "concat:…") is still that file,
    // whether given relative or absolute.
    QVERIFY(QFile::copy(dir_.filePath("picture.png"), dir_.filePath("http:example.png")));
    QVERIFY(QFile::copy(dir_.filePath("picture.png"), dir_.filePath("concat:a.png")));
    const QString previous = QDir::currentPath();
    // The relative names must begin with the protocol-like part, so the test moves into the
    // folder. It moves back before comparing, because a failed comparison returns at once and
    // would leave later tests in the wrong folder.
    QVERIFY(QDir::setCurrent(dir_.path()));
    const MediaInfo relative = MediaProbe::probe("http:example.png");
    const MediaInfo concat = MediaProbe::probe("concat:a.png");
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(relative.status, MediaInfo::Status::Ok);
    QCOMPARE(relative.width, 123);
    QCOMPARE(concat.status, MediaInfo::Status::Ok);
    QCOMPARE(MediaProbe::probe(dir_.filePath("http:example.png")).height, 45);
}

void MediaProbeTest::probesOnAWorker() {
    // waitFor runs an event loop until the coroutine has finished, so the test can stay an
    // ordinary function.
    const MediaInfo info = QCoro::waitFor(MediaProbe::probeAsync(dir_.filePath("video.mp4")));
    QCOMPARE(info.status, MediaInfo::Status::Ok);
    QCOMPARE(info.width, 320);
    // A failure arrives as a status in the result, just as with the direct call.
    const MediaInfo missing = QCoro::waitFor(MediaProbe::probeAsync(dir_.filePath("missing.mp4")));
    QCOMPARE(missing.status, MediaInfo::Status::Unreadable);
}

QTEST_GUILESS_MAIN(MediaProbeTest)
#include "tst_media_probe.moc"
