/*
 * Checks the sound of a screen recording against a test sound server whose sources give tones of
 * known frequency. The recording tests drive ScreenRecorderChannel by method name, then have
 * ffprobe and ffmpeg read the finished file and measure the length, pitch and level of what they
 * decode. Other tests use SoundLevelMeter and SoundCapture directly, without a file. The server is
 * started once and shared, so a test that loads modules or changes the default source undoes it in
 * a scope guard, while the directory and the moving window are new for each test.
 */
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "moving_window.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/screen_recorder_channel.h"
#include "screenrecorder/sound_level_meter.h"
#include "monotonic_clock.h"
#include "sound_capture.h"
#include "sound_server.h"

using tandrel::MethodResult;
using tandrel::ScreenRecorderChannel;
using tandrel::SoundCapture;
using tandrel::SoundChunk;
using tandrel::SoundLevelMeter;
using tandrel::test::MovingWindow;
using tandrel::test::SoundServer;
namespace codes = tandrel::recorder_error;

namespace {

// The rate the file must have and the rate ffmpeg is asked to decode to, so 48 decoded samples are
// one millisecond in all the measurements.
constexpr int kRate = 48000;
// Has to differ from SoundServer::kMicrophoneHz: the frequency alone tells which source a tone in
// the file came from.
constexpr int kDesktopHz = 660;
// Wall time between the start's answer and the stop. The unplugging row splits it into 1500 ms
// before and 2500 ms after.
constexpr int kRecordMs = 4000;
// The encoder's start and the last block are left out of the measurements.
constexpr int kEdgeMs = 300;

// Turns the asynchronous channel call into a blocking one. The event loop runs while it waits, so
// signals and timers go on being delivered during the call.
MethodResult call(ScreenRecorderChannel& channel, const QString& method,
                  const QVariantMap& arguments = {}) {
    return QCoro::waitFor(channel.invokeMethod(method, arguments));
}

// What ffprobe tells of a file's streams, by kind ("video", "audio").
QJsonObject streamOf(const QString& path, const QString& kind) {
    // The first stream of the kind wins. An empty object means there is none, and is also what
    // comes out when ffprobe prints nothing that parses.
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries",
                            "stream=codec_type,codec_name,sample_rate,channels,duration", "-of",
                            "json", path});
    probe.waitForFinished(20000);
    const QJsonArray streams =
        QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value("streams").toArray();
    for (const QJsonValue& stream : streams) {
        if (stream["codec_type"].toString() == kind) {
            return stream.toObject();
        }
    }
    return {};
}

// The first channel of a file's sound, decoded by the ffmpeg command line.
std::vector<float> decodeLeft(const QString& path) {
    QProcess decoder;
    // The output is raw floats without a header. Asking for two channels makes the samples
    // interleaved pairs whatever the file holds, which the loop below relies on.
    decoder.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-map", "0:a:0", "-f",
                             "f32le", "-ac", "2", "-ar", QString::number(kRate), "-"});
    decoder.waitForFinished(30000);
    const QByteArray data = decoder.readAllStandardOutput();
    // The division drops a trailing part of a float, so the copy below never reads past the data.
    std::vector<float> stereo(size_t(data.size()) / sizeof(float));
    std::memcpy(stereo.data(), data.constData(), stereo.size() * sizeof(float));
    std::vector<float> left;
    // Only whole pairs count: five values give two left samples.
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
    }
    return left;
}

// For samples read straight from the sound server, which are taken as interleaved pairs. It makes
// them comparable with what decodeLeft returns for a file.
std::vector<float> leftOf(const std::vector<float>& stereo) {
    std::vector<float> left;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
    }
    return left;
}

// Cuts by time: 300 ms is sample 14400. Both ends are clamped to the samples there are, so a range
// past the end comes out short or empty. fromMs must not be negative or greater than toMs.
std::vector<float> slice(const std::vector<float>& samples, int fromMs, int toMs) {
    const size_t from = std::min(samples.size(), size_t(fromMs) * kRate / 1000);
    const size_t to = std::min(samples.size(), size_t(toMs) * kRate / 1000);
    return std::vector<float>(samples.begin() + ptrdiff_t(from), samples.begin() + ptrdiff_t(to));
}

// For a sine this is its peak divided by the square root of two: a peak of 0.5 gives about 0.354.
// No samples give 0 instead of a division by zero.
double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) {
        sum += double(s) * s;
    }
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

double peak(const std::vector<float>& samples) {
    double highest = 0;
    for (float s : samples) {
        highest = std::max(highest, double(std::fabs(s)));
    }
    return highest;
}

// The frequency of a single tone from its rising zero crossings, interpolated between samples.
double toneHz(const std::vector<float>& samples) {
    // A negative value means no crossing has been seen yet; real positions start at 0.
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        // Zero counts as positive on one side only, so a sample of exactly 0 makes one crossing:
        // -0.2, 0, 0.2 is counted at the first step and not at the second.
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            // The point where a straight line between the two samples meets zero. With -0.1
            // followed by 0.3 that is a quarter of a sample after the first.
            const double at = double(i - 1) + samples[i - 1] / double(samples[i - 1] - samples[i]);
            if (first < 0) {
                first = at;
            } else {
                // The first crossing only opens the span, so this counts whole periods: five
                // crossings are four periods.
                ++crossings;
            }
            last = at;
        }
    }
    // Periods divided by the seconds they span: 100 periods over 10000 samples are 480 Hz. Fewer
    // than two crossings, as in silence, give 0, which fails the callers' comparison with a tone.
    return crossings == 0 ? 0 : crossings * double(kRate) / (last - first);
}

// The amplitude of the `hertz` component (Goertzel).
double blockToneAmplitude(const std::vector<float>& samples, double hertz) {
    // Fixes the frequency the recurrence below resonates at; the two previous values are all the
    // state it carries from sample to sample.
    const double coefficient = 2 * std::cos(2 * M_PI * hertz / kRate);
    double previous = 0;
    double beforePrevious = 0;
    for (float s : samples) {
        const double current = s + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // A sine of amplitude A over N samples has a magnitude of about A * N / 2, hence the 2 / N.
    // Rounding can leave the power slightly below zero, where the square root would not be a
    // number.
    return samples.empty() ? 0 : 2 * std::sqrt(std::max(power, 0.0)) / double(samples.size());
}

// The same over 100 ms blocks, averaged: the drift correction may move a tone by a hertz
// or two, which a measurement over seconds would take for a loss of level.
double toneAmplitude(const std::vector<float>& samples, double hertz) {
    // 4800 samples. The desktop tone of 660 Hz fits 66 whole periods into them, so a steady tone
    // is measured without a cut period.
    const size_t block = kRate / 10;
    double sum = 0;
    size_t blocks = 0;
    // A last part shorter than a block is left out: 2.35 s of sound are 23 blocks.
    for (size_t at = 0; at + block <= samples.size(); at += block) {
        sum += blockToneAmplitude(
            std::vector<float>(samples.begin() + ptrdiff_t(at), samples.begin() + ptrdiff_t(at + block)),
            hertz);
        ++blocks;
    }
    return blocks == 0 ? 0 : sum / double(blocks);
}

// For ratios of amplitudes, not powers: half the level is about -6 dB. The limit of 1 dB used
// below lets a ratio lie between about 0.89 and 1.12, and a ratio of 0 gives minus infinity, which
// fails it.
double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

}  // namespace

// Qt Test calls the private slots by name. initTestCase runs once before the tests, init and
// cleanup run around each test and each of its data rows, and a slot ending in _data fills the
// table for the slot without that ending.
class RecordingSoundTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recordsTheChosenSound_data();
    void recordsTheChosenSound();
    void rejectsBadSoundArguments_data();
    void rejectsBadSoundArguments();
    void listsTheMicrophonesDefaultFirst();
    void metersTheMicrophoneLevel();
    void stampsTheSoundWhenItWasCaptured();
    void endsTheSoundWithAWindowThatCloses();

  private:
    // Usable only between init and cleanup, as dir_ is null outside them.
    QString path(const QString& name) const { return dir_->filePath(name); }

    // Kept from initTestCase until the test object goes, since starting it is shared by all tests.
    std::unique_ptr<SoundServer> server_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<MovingWindow> mover_;
};

void RecordingSoundTest::initTestCase() {
    server_ = std::make_unique<SoundServer>();
    // A failure here keeps Qt Test from running the tests, which all take server_ as given.
    QVERIFY2(server_->isRunning(), "the test sound server did not start");
}

void RecordingSoundTest::init() {
    // A new directory for every data row, so the check that a refused start leaves no file cannot
    // trip over an earlier recording.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    mover_ = std::make_unique<MovingWindow>(QRect(100, 120, 480, 270));
    mover_->show();
    // The window has to be on the screen before a test starts to record.
    QVERIFY(QTest::qWaitForWindowExposed(mover_.get()));
}

void RecordingSoundTest::cleanup() {
    mover_.reset();
    dir_.reset();
}

void RecordingSoundTest::recordsTheChosenSound_data() {
    // These entries go into the call's arguments unchanged, so a row spells out exactly what a
    // caller would send.
    QTest::addColumn<QVariantMap>("sound");
    QTest::addColumn<bool>("desktopPlays");
    // Tones expected in the file; none means no sound stream at all.
    QTest::addColumn<QList<int>>("tones");
    // A microphone "headset" is plugged in for the recording and pulled out after this many
    // milliseconds (0: not used).
    QTest::addColumn<int>("unplugAfterMs");

    // Leaving the key out must do the same as "none". The desktop plays in both rows, so there is
    // a sound that could have been recorded.
    QTest::newRow("older callers: no sound") << QVariantMap{} << true << QList<int>{} << 0;
    QTest::newRow("none") << QVariantMap{{"sound", "none"}} << true << QList<int>{} << 0;
    QTest::newRow("default microphone")
        << QVariantMap{{"sound", "microphone"}} << false << QList<int>{SoundServer::kMicrophoneHz}
        << 0;
    // The desktop plays as well here, and must not disturb the microphone's pitch or level in the
    // file.
    QTest::newRow("microphone by name")
        << QVariantMap{{"sound", "microphone"}, {"soundDevice", "mic"}} << true
        << QList<int>{SoundServer::kMicrophoneHz} << 0;
    QTest::newRow("desktop") << QVariantMap{{"sound", "desktop"}} << true << QList<int>{kDesktopHz}
                             << 0;
    QTest::newRow("both mixed") << QVariantMap{{"sound", "both"}} << true
                                << QList<int>{SoundServer::kMicrophoneHz, kDesktopHz} << 0;
    // The headset gives the same tone as "mic", which stays plugged in. The silence expected after
    // the unplugging therefore also shows that the recorder does not switch over to the other
    // microphone.
    QTest::newRow("microphone unplugged")
        << QVariantMap{{"sound", "microphone"}, {"soundDevice", "headset"}} << false
        << QList<int>{SoundServer::kMicrophoneHz} << 1500;
}

void RecordingSoundTest::recordsTheChosenSound() {
    QFETCH(QVariantMap, sound);
    QFETCH(bool, desktopPlays);
    QFETCH(QList<int>, tones);
    QFETCH(int, unplugAfterMs);

    QString player;
    if (desktopPlays) {
        const std::optional<QString> module = server_->playOnSpeakers(kDesktopHz);
        QVERIFY(module);
        player = *module;
    }
    QStringList headset;
    if (unplugAfterMs > 0) {
        const std::optional<QStringList> modules = server_->plugHeadset(SoundServer::kMicrophoneHz);
        QVERIFY(modules);
        headset = *modules;
    }
    // A failed QVERIFY returns from the slot at once; the guard still unloads the modules then, so
    // they do not reach into the next row. An empty player means nothing was played.
    const auto unloadAll = qScopeGuard([&] {
        for (const QString& module : headset + QStringList{player}) {
            if (!module.isEmpty()) {
                server_->pactl({"unload-module", module});
            }
        }
    });
    // The levels the sources have, read past the recorder.
    const double micLevel = rms(leftOf(server_->read(sound.value("soundDevice", "mic").toString(), 500)));
    // The monitor of the output carries what the speakers play, so this is the desktop's sound at
    // its source.
    const double desktopLevel = desktopPlays ? rms(leftOf(server_->read("speakers.monitor", 500))) : 0;
    // The level is a divisor further down, and a silent source would leave nothing to compare
    // with.
    QVERIFY(micLevel > 0.1);

    ScreenRecorderChannel channel;
    // The spies are set up before the start so that no signal of the recording is missed.
    QSignalSpy lost(&channel, &ScreenRecorderChannel::soundSourceLost);
    QSignalSpy levels(&channel, &ScreenRecorderChannel::soundLevelChanged);
    const QString file = path("sound.mp4");
    QVariantMap arguments = sound;
    arguments["path"] = file;
    const MethodResult started = call(channel, "startRecordEntireScreen", arguments);
    QVERIFY2(started.isSuccess(), qPrintable(started.error().message));
    if (unplugAfterMs > 0) {
        QTest::qWait(unplugAfterMs);
        // Taking the module out of the list also keeps the guard from unloading it a second time.
        QVERIFY(server_->pactl({"unload-module", headset.takeFirst()}));
        QTest::qWait(kRecordMs - unplugAfterMs);
    } else {
        QTest::qWait(kRecordMs);
    }
    const MethodResult stopped = call(channel, "stopRecordEntireScreen");
    QVERIFY2(stopped.isSuccess(), qPrintable(stopped.error().message));

    const QJsonObject video = streamOf(file, "video");
    const QJsonObject audio = streamOf(file, "audio");
    // ffprobe writes durations as JSON text, so the value goes through a string; a missing one
    // becomes 0 and fails the check below.
    const double videoSeconds = video["duration"].toString().toDouble();
    QVERIFY(videoSeconds > kRecordMs / 1000.0 - 0.5);
    if (tones.isEmpty()) {
        QVERIFY2(audio.isEmpty(), "a recording without sound has no sound stream");
        // Without a sound choice the channel must not report levels either.
        QCOMPARE(levels.count(), 0);
        return;
    }
    QCOMPARE(audio["codec_name"].toString(), QString("aac"));
    QCOMPARE(audio["sample_rate"].toString(), QString::number(kRate));
    QCOMPARE(audio["channels"].toInt(), 2);
    const double audioSeconds = audio["duration"].toString().toDouble();
    QVERIFY2(std::fabs(audioSeconds - videoSeconds) <= 0.1,
             qPrintable(QString("sound %1 s, picture %2 s").arg(audioSeconds).arg(videoSeconds)));

    const std::vector<float> decoded = decodeLeft(file);
    // Decoded floats can exceed full scale, so a mix that was added up too loud would show here as
    // more than 1.
    QVERIFY(peak(decoded) <= 1.0);
    // With the unplugging at 1500 ms the tone is measured from 300 to 1200 ms; otherwise to 300 ms
    // before the end, about 3700 ms in a file of 4 s.
    const int soundEndMs = unplugAfterMs > 0 ? unplugAfterMs - kEdgeMs : int(audioSeconds * 1000) - kEdgeMs;
    const std::vector<float> heard = slice(decoded, kEdgeMs, soundEndMs);
    if (tones.size() == 1) {
        // Two hertz leave room for the drift correction and still tell the sources apart.
        QVERIFY2(std::fabs(toneHz(heard) - tones[0]) <= 2,
                 qPrintable(QString("heard %1 Hz").arg(toneHz(heard))));
        const double expected = tones[0] == kDesktopHz ? desktopLevel : micLevel;
        QVERIFY2(std::fabs(decibels(rms(heard) / expected)) <= 1.0,
                 qPrintable(QString("level %1, source %2").arg(rms(heard)).arg(expected)));
    } else {
        // Mixed: both tones are there, each 3 dB down from its source.
        for (int tone : tones) {
            // The square root of 2 turns the source's rms into a sine's amplitude, which
            // toneAmplitude returns, and the square root of 0.5 takes off the 3 dB. A source rms
            // of 0.354 has an amplitude of 0.5 and is expected at 0.354 in the mix.
            const double expected =
                (tone == kDesktopHz ? desktopLevel : micLevel) * std::sqrt(2.0) * std::sqrt(0.5);
            const double got = toneAmplitude(heard, tone);
            QVERIFY2(std::fabs(decibels(got / expected)) <= 1.0,
                     qPrintable(QString("%1 Hz at %2, source %3").arg(tone).arg(got).arg(expected)));
        }
    }
    QVERIFY(levels.count() > 0);
    if (unplugAfterMs > 0) {
        // Exactly one report, although the recording goes on for another 2.5 s without the source.
        QCOMPARE(lost.count(), 1);
        const std::vector<float> after =
            slice(decoded, unplugAfterMs + kEdgeMs, int(audioSeconds * 1000) - kEdgeMs);
        // More than a second must be left to look at: the rms of no samples is 0 and would pass as
        // silence.
        QVERIFY(after.size() > size_t(kRate));
        QVERIFY2(rms(after) < 0.001, "the sound after the unplugging is silence");
    } else {
        QCOMPARE(lost.count(), 0);
    }
}

void RecordingSoundTest::rejectsBadSoundArguments_data() {
    QTest::addColumn<QVariantMap>("sound");
    QTest::addColumn<QString>("code");
    QTest::newRow("unknown choice") << QVariantMap{{"sound", "loud"}} << QString(codes::kInvalidArguments);
    // A number must be refused, not turned into text or ignored.
    QTest::newRow("choice not a text") << QVariantMap{{"sound", 2}} << QString(codes::kInvalidArguments);
    QTest::newRow("device not a text")
        << QVariantMap{{"sound", "microphone"}, {"soundDevice", 7}} << QString(codes::kInvalidArguments);
    // The arguments are well formed here and only the device is missing, so the code is a
    // different one from the rows above.
    QTest::newRow("no such microphone")
        << QVariantMap{{"sound", "microphone"}, {"soundDevice", "nowhere"}}
        << QString(codes::kSoundUnavailable);
}

void RecordingSoundTest::rejectsBadSoundArguments() {
    QFETCH(QVariantMap, sound);
    QFETCH(QString, code);
    ScreenRecorderChannel channel;
    QVariantMap arguments = sound;
    arguments["path"] = path("bad.mp4");
    const MethodResult started = call(channel, "startRecordEntireScreen", arguments);
    QCOMPARE(started.error().code, code);
    QVERIFY(!channel.isRecording());
    // Hidden files are listed too, so a temporary file left under a dotted name would be noticed.
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void RecordingSoundTest::listsTheMicrophonesDefaultFirst() {
    const std::optional<QStringList> headset = server_->plugHeadset(SoundServer::kMicrophoneHz);
    QVERIFY(headset);
    // The default goes back to "mic" as well as the headset being unloaded, because other tests
    // record from the default microphone.
    const auto unplug = qScopeGuard([&] {
        server_->pactl({"set-default-source", "mic"});
        for (const QString& module : *headset) {
            server_->pactl({"unload-module", module});
        }
    });
    ScreenRecorderChannel channel;
    // Reads the list anew on each call and marks the default with a star. A source without a
    // description adds an entry of its own, which makes the comparison fail.
    const auto names = [&] {
        const MethodResult listed = call(channel, "getSoundSourceList");
        QStringList found;
        for (const QJsonValue& source : QJsonDocument::fromJson(listed.value().toString().toUtf8()).array()) {
            found << source["name"].toString() + (source["isDefault"].toBool() ? "*" : "");
            if (source["description"].toString().isEmpty()) {
                found << "(no description)";
            }
        }
        return found;
    };
    // The outputs' monitors are the desktop's sound, not microphones.
    QCOMPARE(names(), (QStringList{"mic*", "headset"}));
    // The same two sources must now come in the other order, so the list has to follow the
    // server's current default.
    QVERIFY(server_->pactl({"set-default-source", "headset"}));
    QCOMPARE(names(), (QStringList{"headset*", "mic"}));
}

void RecordingSoundTest::metersTheMicrophoneLevel() {
    SoundLevelMeter meter;
    QSignalSpy levels(&meter, &SoundLevelMeter::levelChanged);
    QSignalSpy unavailable(&meter, &SoundLevelMeter::unavailable);
    meter.listen("mic");
    // The sine's peak is half of full scale.
    QTRY_VERIFY(!levels.isEmpty() && std::fabs(levels.last().first().toFloat() - 0.5f) < 0.02f);
    meter.stop();
    // Cleared after the stop, so a level seen in the next 200 ms can only have been reported after
    // it. The wait runs the event loop and would deliver a queued one.
    levels.clear();
    QTest::qWait(200);
    QVERIFY(levels.isEmpty());

    meter.listen("nowhere");
    QTRY_COMPARE(unavailable.count(), 1);
    // Still empty since the clearing above: a source that cannot be heard reports no level.
    QVERIFY(levels.isEmpty());
}

// The picture is placed by when it was grabbed, the sound by these stamps: a stamp off by a
// latency the server misreports moves the sound against the picture.
void RecordingSoundTest::stampsTheSoundWhenItWasCaptured() {
    const auto nowUs = &tandrel::monotonicNowUs;
    // Taken before the capture is made, so it is a lower bound for when the stream connected.
    const int64_t connectedUs = nowUs();
    SoundCapture capture("mic");
    std::vector<SoundChunk> chunks;
    // Five seconds of sound: past the stream's first timing reports, which the server makes
    // every so often at first.
    int64_t frames = 0;
    // Ends at 240000 frames, or after 20 s if the source delivers too little, so that a dead
    // stream fails the check below instead of hanging the test.
    while (frames < 5 * kRate && nowUs() - connectedUs < 20000000) {
        QTest::qWait(50);
        for (SoundChunk& chunk : capture.take()) {
            // Nothing is taken before it was captured.
            QVERIFY(chunk.firstSampleUs <= nowUs());
            // Samples of all channels lie in one vector, so the count is divided by the channels
            // to get frames, which are what time is reckoned in.
            frames += int64_t(chunk.samples.size()) / SoundCapture::kChannels;
            chunks.push_back(std::move(chunk));
        }
    }
    // Also makes sure there is a first chunk for the checks below to look at.
    QCOMPARE_GE(frames, 5 * kRate);
    // A stream carries only sound captured since it connected, but for the source's latency.
    QVERIFY2(chunks.front().firstSampleUs >= connectedUs - 50000,
             qPrintable(QString("the first sound is stamped %1 ms before the stream connected")
                            .arg((connectedUs - chunks.front().firstSampleUs) / 1000)));
    // The stamps follow the sound sample by sample: the server's clock is the system's here.
    int64_t framesBefore = 0;
    for (const SoundChunk& chunk : chunks) {
        // Multiplied before dividing, to keep the microseconds: 24000 frames after the first chunk
        // are 500000 us.
        const int64_t expectedUs = chunks.front().firstSampleUs + framesBefore * 1000000 / kRate;
        // Each stamp is held against the first one, not the one before, so small errors that add
        // up are caught as well as a single jump.
        QVERIFY2(std::abs(chunk.firstSampleUs - expectedUs) < 50000,
                 qPrintable(QString("a stamp jumps by %1 ms")
                                .arg((chunk.firstSampleUs - expectedUs) / 1000)));
        framesBefore += int64_t(chunk.samples.size()) / SoundCapture::kChannels;
    }
}

// The recorded window closes while the microphone goes on: the recording ends there, and its
// sound ends with its picture, with no silence for the time until the stop.
void RecordingSoundTest::endsTheSoundWithAWindowThatCloses() {
    // A window apart from mover_, as this one has to be destroyed in the middle of the recording.
    auto window = std::make_unique<MovingWindow>(QRect(700, 200, 320, 240));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Heard once before, so the server does not keep the idle microphone asleep.
    QVERIFY(rms(leftOf(server_->read("mic", 500))) > 0.1);
    ScreenRecorderChannel channel;
    QSignalSpy ended(&channel, &ScreenRecorderChannel::recordingEnded);
    const QString file = path("closed.mp4");
    const MethodResult started =
        call(channel, "startRecordScreen",
             {{"path", file}, {"windowID", window->winId()}, {"sound", "microphone"}});
    QVERIFY2(started.isSuccess(), qPrintable(started.error().message));
    QTest::qWait(2000);
    window.reset();
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.first().at(0).value<ScreenRecorderChannel::EndReason>(),
             ScreenRecorderChannel::EndReason::SourceEnded);
    // The microphone goes on during this time. Were it still recorded, the sound would come out
    // about 2 s longer than the picture.
    QTest::qWait(2000);
    // Stopping a recording that has already ended by itself still has to succeed.
    QVERIFY(call(channel, "stopRecordScreen").isSuccess());

    const double videoSeconds = streamOf(file, "video")["duration"].toString().toDouble();
    const double audioSeconds = streamOf(file, "audio")["duration"].toString().toDouble();
    // The window was open for 2 s of recording; counting the time until the stop would give about
    // 4 s.
    QVERIFY2(videoSeconds > 1.5 && videoSeconds < 2.5, qPrintable(QString::number(videoSeconds)));
    QVERIFY2(std::fabs(audioSeconds - videoSeconds) <= 0.1,
             qPrintable(QString("sound %1 s, picture %2 s").arg(audioSeconds).arg(videoSeconds)));
    // The microphone is heard to the end.
    const std::vector<float> decoded = decodeLeft(file);
    // The 300 ms that end 300 ms before the sound does. Silence there would make toneHz return 0
    // and fail the check.
    const std::vector<float> last =
        slice(decoded, int(audioSeconds * 1000) - 600, int(audioSeconds * 1000) - kEdgeMs);
    QVERIFY2(std::fabs(toneHz(last) - SoundServer::kMicrophoneHz) <= 2,
             qPrintable(QString("heard %1 Hz at the end").arg(toneHz(last))));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(RecordingSoundTest)
#include "tst_recording_sound.moc"
