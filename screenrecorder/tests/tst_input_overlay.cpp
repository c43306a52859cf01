/*
 * Checks the input overlay by feeding it made-up events and drawing it onto grey frames held in
 * memory, so no real mouse or keyboard is needed. Events carry their own times, and draw() is told
 * the time of the frame, which lets the tests probe exact limits without waiting. Frame counts the
 * pixels that left grey and finds the strongest colour, while captionText() gives the caption as
 * of the last draw. The last test is separate: it checks how XInputReader turns keysyms and
 * modifiers into the caption text.
 */
#include <QGuiApplication>
#include <QTest>

#include <X11/keysym.h>

#include <cstdint>
#include <vector>

#include "input_overlay.h"
#include "xinput_reader.h"

using tandrel::InputEvent;
using tandrel::InputOverlay;
using tandrel::XInputReader;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Event and frame times are in microseconds, so 1000 * kMs is one second.
constexpr int64_t kMs = 1000;

// A mid-grey yuv420p frame over buffers of its own.
class Frame {
  public:
    // The AVFrame only points into the three vectors, and its line sizes equal the plane widths,
    // without padding, which is why the checks below can index by y * width + x. The fill values
    // 126 and 128 are the ones changed() and strongestChroma() compare with, so they must change
    // together.
    Frame()
        : y_(size_t(kWidth) * kHeight, 126),
          u_(size_t(kWidth / 2) * (kHeight / 2), 128),
          v_(size_t(kWidth / 2) * (kHeight / 2), 128) {
        frame_.format = AV_PIX_FMT_YUV420P;
        frame_.width = kWidth;
        frame_.height = kHeight;
        frame_.data[0] = y_.data();
        frame_.data[1] = u_.data();
        frame_.data[2] = v_.data();
        frame_.linesize[0] = kWidth;
        frame_.linesize[1] = frame_.linesize[2] = kWidth / 2;
    }
    AVFrame* get() { return &frame_; }
    // Pixels no longer grey inside the box.
    int changed(const QRect& box) const {
        // Looks at brightness only, with both edges included as QRect counts them. The box must
        // lie inside the frame, as nothing clips it.
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                count += y_[size_t(y) * kWidth + x] != 126 ? 1 : 0;
            }
        }
        return count;
    }
    // The chroma that differs most from grey inside the box.
    std::pair<int, int> strongestChroma(const QRect& box) const {
        // The chroma planes have half the frame's size each way, so the box is halved: kAround's
        // columns 55 to 145 become 27 to 72. A box without colour gives (128, 128).
        std::pair<int, int> best{128, 128};
        int bestDistance = 0;
        for (int y = box.top() / 2; y <= box.bottom() / 2; ++y) {
            for (int x = box.left() / 2; x <= box.right() / 2; ++x) {
                const int u = u_[size_t(y) * (kWidth / 2) + x];
                const int v = v_[size_t(y) * (kWidth / 2) + x];
                const int distance = qAbs(u - 128) + qAbs(v - 128);
                if (distance > bestDistance) {
                    bestDistance = distance;
                    best = {u, v};
                }
            }
        }
        return best;
    }

  private:
    std::vector<uint8_t> y_, u_, v_;
    AVFrame frame_{};
};

const QPoint kAt(100, 80);
// Covers columns 55 to 145 and rows 35 to 125, which keeps it clear of the caption area, rows 160
// to 239.
const QRect kAround(kAt.x() - 45, kAt.y() - 45, 91, 91);
const QRect kCaptionArea(0, kHeight * 2 / 3, kWidth, kHeight / 3);

InputEvent press(int button, int64_t timeUs) {
    return {InputEvent::Kind::Press, button, kAt, {}, timeUs};
}

InputEvent shortcut(const QString& text, int64_t timeUs) {
    return {InputEvent::Kind::Shortcut, 0, {}, text, timeUs};
}

}  // namespace

class InputOverlayTest : public QObject {
    Q_OBJECT

  private slots:
    void drawsARingForFourHundredMilliseconds_data();
    void drawsARingForFourHundredMilliseconds();
    void givesEachButtonItsColour();
    void leavesATrailBehindADrag();
    void holdsACaptionAndMergesRepeats();
    void joinsTypedCharacters();
    void namesShortcutsAndSpecialKeys_data();
    void namesShortcutsAndSpecialKeys();
};

// Rows sit on both sides of each limit: the ring appears in the frame of the press itself, and at
// exactly 400 ms it is already gone.
void InputOverlayTest::drawsARingForFourHundredMilliseconds_data() {
    QTest::addColumn<int64_t>("frameMs");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("the frame before") << int64_t(-1) << false;
    QTest::newRow("the press's frame") << int64_t(0) << true;
    QTest::newRow("halfway") << int64_t(200) << true;
    QTest::newRow("near the end") << int64_t(360) << true;
    QTest::newRow("400 ms on") << int64_t(400) << false;
}

void InputOverlayTest::drawsARingForFourHundredMilliseconds() {
    QFETCH(int64_t, frameMs);
    QFETCH(bool, drawn);
    InputOverlay overlay(kWidth, kHeight);
    // The press is at one second, so the row with -1 draws at 999 ms, before the event.
    overlay.add(press(1, 1000 * kMs));
    Frame frame;
    overlay.draw(frame.get(), (1000 + frameMs) * kMs);
    QCOMPARE(frame.changed(kAround) > 0, drawn);
    // Only around the point.
    QCOMPARE(frame.changed(QRect(0, 0, kWidth, kHeight)), frame.changed(kAround));
    // The ring, not a disc: its centre untouched.
    QCOMPARE(frame.changed(QRect(kAt - QPoint(3, 3), QSize(7, 7))), 0);
}

void InputOverlayTest::givesEachButtonItsColour() {
    QList<std::pair<int, int>> colours;
    for (int button : {1, 2, 3}) {
        // A new overlay and frame for each button keep the rings, all at the same point, from
        // mixing their colours.
        InputOverlay overlay(kWidth, kHeight);
        overlay.add(press(button, 0));
        Frame frame;
        overlay.draw(frame.get(), 0);
        colours.append(frame.strongestChroma(kAround));
    }
    for (int i = 0; i < colours.size(); ++i) {
        for (int j = i + 1; j < colours.size(); ++j) {
            // Sums the U and V differences: (90, 128) against (128, 90) gives 76 and passes. Two
            // buttons without any coloured ring would both give (128, 128), a distance of 0, and
            // fail.
            const int distance = qAbs(colours[i].first - colours[j].first) +
                                 qAbs(colours[i].second - colours[j].second);
            QVERIFY2(distance > 40, qPrintable(QString("buttons %1 and %2").arg(i + 1).arg(j + 1)));
        }
    }
}

void InputOverlayTest::leavesATrailBehindADrag() {
    InputOverlay overlay(kWidth, kHeight);
    overlay.add({InputEvent::Kind::Press, 1, QPoint(40, 200), {}, 0});
    // Ten points 20 pixels and 20 ms apart, from x = 60 at 20 ms to x = 240 at 200 ms.
    for (int step = 1; step <= 10; ++step) {
        overlay.add({InputEvent::Kind::Drag, 1, QPoint(40 + 20 * step, 200), {}, step * 20 * kMs});
    }
    overlay.add({InputEvent::Kind::Release, 1, QPoint(240, 200), {}, 220 * kMs});
    Frame during;
    overlay.draw(during.get(), 220 * kMs);
    // Along the path, away from the ring at its start.
    QVERIFY(during.changed(QRect(150, 196, 80, 9)) > 0);
    Frame after;
    // This is 400 ms after the last drag point but only 380 ms after the release, so a release
    // that left a 400 ms mark of its own would fail here.
    overlay.draw(after.get(), 600 * kMs);
    QCOMPARE(after.changed(QRect(0, 0, kWidth, kHeight)), 0);
}

void InputOverlayTest::holdsACaptionAndMergesRepeats() {
    InputOverlay overlay(kWidth, kHeight);
    // All events are added before the first draw, so the overlay must go by their times: a frame
    // may show only what has happened by its own time. The draws below therefore move forward,
    // from -1 to 5000 ms.
    overlay.add(shortcut("Ctrl + Z", 0));
    overlay.add(shortcut("Ctrl + Z", 300 * kMs));
    overlay.add(shortcut("Ctrl + Z", 600 * kMs));
    overlay.add(shortcut("Ctrl + S", 3000 * kMs));
    overlay.add(shortcut("Ctrl + S", 5000 * kMs));
    Frame before;
    overlay.draw(before.get(), -1);
    QCOMPARE(before.changed(kCaptionArea), 0);
    Frame merged;
    overlay.draw(merged.get(), 700 * kMs);
    QCOMPARE(overlay.captionText(), QString::fromUtf8("Ctrl + Z \u00d73"));
    QVERIFY(merged.changed(kCaptionArea) > 0);
    // Held 1.5 s from the last repeat.
    Frame held;
    overlay.draw(held.get(), 2099 * kMs);
    QVERIFY(held.changed(kCaptionArea) > 0);
    Frame gone;
    // The last repeat came at 600 ms and 1500 ms more make 2100, so the caption is there at 2099
    // and gone at 2100.
    overlay.draw(gone.get(), 2100 * kMs);
    QCOMPARE(gone.changed(QRect(0, 0, kWidth, kHeight)), 0);
    // Another shortcut, and the same again once the first was gone: not merged.
    Frame other;
    overlay.draw(other.get(), 3000 * kMs);
    QCOMPARE(overlay.captionText(), QString("Ctrl + S"));
    // The caption from 3000 ms ended at 4500, so the press at 5000 starts a new one without a
    // count. The frame is used twice because only the text is checked here.
    overlay.draw(other.get(), 5000 * kMs);
    QCOMPARE(overlay.captionText(), QString("Ctrl + S"));
}

void InputOverlayTest::joinsTypedCharacters() {
    InputOverlay overlay(kWidth, kHeight);
    int64_t at = 0;
    for (const QString& typed : {"h", "i", " ", "x"}) {
        overlay.add({InputEvent::Kind::Typing, 0, {}, typed, at});
        at += 100 * kMs;
    }
    Frame frame;
    // By now the time is 400 ms, 100 ms after the "x", so the caption is still held. The space
    // must survive as a character of its own.
    overlay.draw(frame.get(), at);
    QCOMPARE(overlay.captionText(), QString("hi x"));
    QVERIFY(frame.changed(kCaptionArea) > 0);
}

void InputOverlayTest::namesShortcutsAndSpecialKeys_data() {
    QTest::addColumn<qulonglong>("keysym");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("super");
    QTest::addColumn<QString>("caption");
    // The keysym is the small letter, yet the caption shows a capital, and the modifiers come in a
    // fixed order.
    QTest::newRow("Ctrl+Shift+S") << qulonglong(XK_s) << true << false << true << false
                                  << "Ctrl + Shift + S";
    QTest::newRow("Alt+F4") << qulonglong(XK_F4) << false << true << false << false << "Alt + F4";
    QTest::newRow("Super+Tab") << qulonglong(XK_Tab) << false << false << false << true
                               << "Super + Tab";
    QTest::newRow("Enter") << qulonglong(XK_Return) << false << false << false << false << "Enter";
    QTest::newRow("Esc") << qulonglong(XK_Escape) << false << false << false << false << "Esc";
    // X reports Tab with Shift held as a keysym of its own, which must still be named Tab.
    QTest::newRow("Shift+Tab") << qulonglong(XK_ISO_Left_Tab) << false << false << true << false
                               << "Shift + Tab";
    QTest::newRow("an arrow") << qulonglong(XK_Left) << false << false << false << false
                              << QString::fromUtf8("\u2190");
    // An empty caption means the key is no shortcut. Plain characters reach the overlay as Typing
    // events instead, as in joinsTypedCharacters().
    QTest::newRow("plain typing") << qulonglong(XK_s) << false << false << false << false
                                  << QString();
    QTest::newRow("shifted typing") << qulonglong(XK_s) << false << false << true << false
                                    << QString();
    // The Ctrl flag is set, but the key is Ctrl itself, so there is nothing to combine it with.
    QTest::newRow("a modifier alone") << qulonglong(XK_Control_L) << true << false << false
                                      << false << QString();
}

void InputOverlayTest::namesShortcutsAndSpecialKeys() {
    QFETCH(qulonglong, keysym);
    QFETCH(bool, ctrl);
    QFETCH(bool, alt);
    QFETCH(bool, shift);
    QFETCH(bool, super);
    QFETCH(QString, caption);
    // The function is static, so the naming is tested without creating a reader.
    QCOMPARE(XInputReader::shortcutText(keysym, ctrl, alt, shift, super), caption);
}

QTEST_MAIN(InputOverlayTest)
#include "tst_input_overlay.moc"
