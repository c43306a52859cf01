/*
 * Records a patch of the screen while synthetic X11 input arrives, then checks in the decoded
 * pictures when that input became visible and for how long. Each test gets a plain grey window
 * from init(). Those that record pass a callback to record(), which starts the channel, runs the
 * callback after 600 ms, stops and returns the frames from ffmpeg. Pixel counters then turn a
 * frame into a number, and shownSpan() turns the frames into a range whose length stands for time
 * at 30 frames a second. Any failure inside record() comes back as an empty list, so the tests
 * check the number of frames before they judge the content.
 */
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"

using tandrel::MethodResult;
using tandrel::ScreenRecorderChannel;
namespace method = tandrel::recorder_method;
namespace key = tandrel::recorder_key;

namespace {

// In screen coordinates. The scene reaches 60 pixels further on every side, so it starts at (140,
// 100) and measures 440x360.
const QRect kArea(200, 160, 320, 240);
// Equal red, green and blue: the amber test sees a difference of 0 here, and a grey of 90 is far
// below the 200 that counts as caption text.
const QColor kBackground(90, 90, 90);
// Relative to the area's corner: on the screen the click lands at (320, 260).
const QPoint kClick(120, 100);  // in the area

// Blocks in a nested event loop until the coroutine has its answer, so the tests read as plain
// sequences while the channel's events still run.
MethodResult call(ScreenRecorderChannel& channel, const QString& name,
                  const QVariantMap& arguments = {}) {
    return QCoro::waitFor(channel.invokeMethod(name, arguments));
}

// Every picture of a file, decoded by the ffmpeg command line.
QList<QImage> framesOf(const QString& path, const QSize& size) {
    QProcess decoder;
    // Raw rgb24 has no headers and no padding, so pictures can be cut from the output by size
    // alone. A 320x240 picture takes 230400 bytes.
    decoder.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "rawvideo", "-pix_fmt",
                             "rgb24", "-"});
    decoder.waitForFinished(60000);
    const QByteArray data = decoder.readAllStandardOutput();
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 3;
    QList<QImage> frames;
    // A cut-off last picture is dropped, and a decoder that failed to start gives no frames at
    // all. The size must be the video's own, or each cut would land in the middle of a picture.
    for (qsizetype at = 0; at + bytes <= data.size(); at += bytes) {
        // The inner QImage only points into `data`; the conversion makes the copy that outlives
        // this function. The line length is passed because QImage otherwise expects lines padded
        // to four bytes.
        frames.append(QImage(reinterpret_cast<const uchar*>(data.constData() + at), size.width(),
                             size.height(), size.width() * 3, QImage::Format_RGB888)
                          .convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

// Amber pixels of a left click's ring within 50 pixels of the point.
int ringPixels(const QImage& frame, QPoint at) {
    int count = 0;
    // Clamped to the picture, so a point near an edge works: (300, 20) in a 320x240 frame scans
    // columns 250 to 319 and rows 0 to 69.
    for (int y = qMax(0, at.y() - 50); y < qMin(frame.height(), at.y() + 50); ++y) {
        for (int x = qMax(0, at.x() - 50); x < qMin(frame.width(), at.x() + 50); ++x) {
            const QColor pixel = frame.pixelColor(x, y);
            // Compares channels with each other rather than with one fixed colour, which leaves
            // room for blending with the background and for losses in the video encoding.
            if (pixel.red() - pixel.blue() > 50 && pixel.green() - pixel.blue() > 25) {
                ++count;
            }
        }
    }
    return count;
}

// Bright pixels (a caption's text) in the lowest third.
int captionPixels(const QImage& frame) {
    int count = 0;
    // For a height of 240 these are rows 160 to 239.
    for (int y = frame.height() * 2 / 3; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (qGray(frame.pixel(x, y)) > 200) {
                ++count;
            }
        }
    }
    return count;
}

// The frames from the first that `shows` to the last, as [first, end); {-1, -1} when none.
template <typename Shows>
std::pair<int, int> shownSpan(const QList<QImage>& frames, Shows shows) {
    int first = -1;
    int end = -1;
    for (int i = 0; i < frames.size(); ++i) {
        if (shows(frames[i])) {
            if (first < 0) {
                first = i;
            }
            // Moves on with every match, so a gap inside the span does not end it: matches at 18,
            // 19 and 21 give {18, 22}, a length of 4.
            end = i + 1;
        }
    }
    return {first, end};
}

// Sends input through its own connection to the X server, separate from Qt's. Check ok() first:
// the other methods use the display without testing it.
class Xtest {
  public:
    Xtest() : display_(XOpenDisplay(nullptr)) {}
    ~Xtest() {
        if (display_) {
            XCloseDisplay(display_);
        }
    }
    bool ok() const { return display_ != nullptr; }
    void click(QPoint at) {
        // Takes screen coordinates, which is why callers add the area's corner to the point.
        XTestFakeMotionEvent(display_, -1, at.x(), at.y(), 0);
        XTestFakeButtonEvent(display_, 1, True, 0);
        // Released at once, so a ring that stays for several frames comes from the recorder and
        // not from a button still held down.
        XTestFakeButtonEvent(display_, 1, False, 0);
        // Xlib buffers requests; without the flush the events could sit here while the recording
        // runs on.
        XFlush(display_);
    }
    // Presses the keys in order and lets go of them in reverse.
    void keys(const QList<KeySym>& keysyms) {
        // The order makes a chord: for Control and S, Control is already down when S arrives.
        for (KeySym keysym : keysyms) {
            // XTest wants keycodes, so each symbol is looked up in the server's current keyboard
            // mapping.
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, 0);
        }
        for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it) {
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *it), False, 0);
        }
        XFlush(display_);
    }

  private:
    Display* display_;
};

}  // namespace

class InputRecordingTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void drawsAClickForItsNextFourHundredMilliseconds_data();
    void drawsAClickForItsNextFourHundredMilliseconds();
    void showsAShortcutAsACaption();
    void showsTypingOnlyWhenAskedTo_data();
    void showsTypingOnlyWhenAskedTo();
    void refusesAnOptionThatIsNotABoolean();

  private:
    // Records the area for `seconds`, doing `act` after the first half second.
    QList<QImage> record(const QVariantMap& shown, const std::function<void()>& act,
                         bool window = false);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QWidget> scene_;
};

void InputRecordingTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // A flat scene under the area, so anything drawn stands out.
    scene_ = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    scene_->setGeometry(kArea.adjusted(-60, -60, 60, 60));
    QPalette palette = scene_->palette();
    palette.setColor(QPalette::Window, kBackground);
    scene_->setPalette(palette);
    scene_->setAutoFillBackground(true);
    scene_->show();
    QVERIFY(QTest::qWaitForWindowExposed(scene_.get()));
    // Exposed does not yet mean painted, so this leaves time for the grey to reach the screen
    // before a recording starts.
    QTest::qWait(200);
}

// Runs after each test, failed ones too, so neither window nor files reach the next one.
void InputRecordingTest::cleanup() {
    scene_.reset();
    dir_.reset();
}

QList<QImage> InputRecordingTest::record(const QVariantMap& shown,
                                         const std::function<void()>& act, bool window) {
    ScreenRecorderChannel channel;
    const QString file = dir_->filePath("input.mp4");
    QVariantMap arguments{{key::kPath, file}};
    if (window) {
        // An X11 window id, stored as a plain integer in the argument map.
        arguments.insert(key::kWindowId, qulonglong(scene_->winId()));
    } else {
        arguments.insert({{key::kX, kArea.x()},
                          {key::kY, kArea.y()},
                          {key::kWidth, kArea.width()},
                          {key::kHeight, kArea.height()}});
    }
    arguments.insert(shown);
    // Connected before the start, so a notice sent while the recording starts is seen too.
    QSignalSpy notices(&channel, &ScreenRecorderChannel::inputUnavailable);
    const MethodResult started = call(
        channel, window ? method::kStartRecordScreen : method::kStartRecordRegion, arguments);
    if (!started.isSuccess()) {
        qWarning("start: %s", qPrintable(started.error().message));
        return {};
    }
    // Without input events the pictures could show neither rings nor captions, so this counts as a
    // failure with its own message.
    if (!notices.isEmpty()) {
        qWarning("input: %s", qPrintable(notices.first().first().toString()));
        return {};
    }
    // About 18 frames at 30 a second go by before the input; the tests ask for 10, which leaves
    // room for dropped ones.
    QTest::qWait(600);
    act();
    // Outlasts the 1.5 s a caption stays, so its end is in the video as well. With the wait before
    // it this makes 2.8 s, about 84 frames, against the 60 the tests require.
    QTest::qWait(2200);
    const MethodResult stopped = call(channel, method::kStopRecordEntireScreen);
    if (!stopped.isSuccess()) {
        qWarning("stop: %s", qPrintable(stopped.error().message));
        return {};
    }
    // Read only after the stop has been answered. A window's picture has the size of the scene,
    // 440x360, not that of the area.
    return framesOf(file, window ? scene_->size() : kArea.size());
}

void InputRecordingTest::drawsAClickForItsNextFourHundredMilliseconds_data() {
    QTest::addColumn<bool>("window");
    QTest::newRow("an area") << false;
    QTest::newRow("a window") << true;
}

void InputRecordingTest::drawsAClickForItsNextFourHundredMilliseconds() {
    QFETCH(bool, window);
    Xtest xtest;
    QVERIFY(xtest.ok());
    // The same place on the screen; in the window's picture it is 60 pixels further in.
    const QPoint at = window ? kClick + QPoint(60, 60) : kClick;
    const QList<QImage> frames = record({{key::kShowClicks, true}},
                                        [&] { xtest.click(kArea.topLeft() + kClick); }, window);
    QVERIFY(frames.size() > 60);
    const auto [first, end] =
        shownSpan(frames, [&](const QImage& frame) { return ringPixels(frame, at) > 20; });
    // None before the click (the first half second), and gone within 400 ms: 12 frames at
    // 30 a second, one more for a frame grabbed just after the press.
    QVERIFY2(first >= 10, qPrintable(QString("first ring frame %1").arg(first)));
    QVERIFY2(end - first >= 3 && end - first <= 13,
             qPrintable(QString("ring frames %1 to %2").arg(first).arg(end)));
    // The span begins at more than 20 amber pixels; this asks for none at all before it, so a
    // faint ring drawn too early would show up.
    for (int i = 0; i < first; ++i) {
        QCOMPARE(ringPixels(frames[i], at), 0);
    }
    // Around the point, not elsewhere: nothing amber in the far corner.
    QCOMPARE(ringPixels(frames[first], QPoint(frames[first].width() - 20, 20)), 0);
}

void InputRecordingTest::showsAShortcutAsACaption() {
    Xtest xtest;
    QVERIFY(xtest.ok());
    const QList<QImage> frames = record({{key::kShowKeys, true}},
                                        [&] { xtest.keys({XK_Control_L, XK_s}); });
    QVERIFY(frames.size() > 60);
    // The scene holds no text, so more than 30 bright pixels in the lowest third can be put down
    // to a caption.
    const auto [first, end] =
        shownSpan(frames, [](const QImage& frame) { return captionPixels(frame) > 30; });
    QVERIFY2(first >= 10, qPrintable(QString("first caption frame %1").arg(first)));
    // Held 1.5 s: 45 frames, give or take the frame it started in.
    QVERIFY2(end - first >= 40 && end - first <= 47,
             qPrintable(QString("caption frames %1 to %2").arg(first).arg(end)));
}

void InputRecordingTest::showsTypingOnlyWhenAskedTo_data() {
    QTest::addColumn<bool>("typing");
    QTest::newRow("by default") << false;
    QTest::newRow("typing on") << true;
}

void InputRecordingTest::showsTypingOnlyWhenAskedTo() {
    QFETCH(bool, typing);
    Xtest xtest;
    QVERIFY(xtest.ok());
    QVariantMap shown{{key::kShowKeys, true}};
    if (typing) {
        shown.insert(key::kShowTyping, true);
    }
    const QList<QImage> frames = record(shown, [&] {
        // Two separate calls, so A is up again before B goes down: typing, not a chord.
        xtest.keys({XK_a});
        xtest.keys({XK_b});
    });
    // Needed above all for the row without typing: an empty list also gives a first frame of -1
    // and would pass as "no caption".
    QVERIFY(frames.size() > 60);
    const auto [first, end] =
        shownSpan(frames, [](const QImage& frame) { return captionPixels(frame) > 30; });
    if (typing) {
        QVERIFY2(first >= 10, qPrintable(QString("first caption frame %1").arg(first)));
    } else {
        QCOMPARE(first, -1);
    }
}

// A string in place of the boolean must be refused before anything begins: an error, no running
// recording and no file.
void InputRecordingTest::refusesAnOptionThatIsNotABoolean() {
    ScreenRecorderChannel channel;
    const MethodResult started =
        call(channel, method::kStartRecordEntireScreen,
             {{key::kPath, dir_->filePath("bad.mp4")}, {key::kShowClicks, "yes"}});
    QVERIFY(started.isError());
    QVERIFY(!channel.isRecording());
    QVERIFY(!QFile::exists(dir_->filePath("bad.mp4")));
}

// Provides the QApplication that the scene widget needs.
QTEST_MAIN(InputRecordingTest)
#include "tst_input_recording.moc"
