/*
 * Checks the strip under the video from two sides. Some tests feed durations and positions
 * straight into a bar whose player has nothing open, which pins down texts, ranges and pixel
 * positions without timing. The others use a real player with a 2 s clip and follow mouse,
 * keyboard and assistive input through the bar to the player. Player times are in microseconds
 * while the slider counts milliseconds, so many expected values differ by a factor of 1000.
 * Commands to the player take effect later, hence the polling.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QSlider>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/modules/main/widget/record_preview/seek_bar.h"
#include "app/modules/main/widget/record_preview/seek_slider.h"
#include "platform/player/media_player.h"
#include "platform/player/video_output.h"
#include "test_video.h"

using namespace tandrel;

namespace {

constexpr qint64 kMs = 1000;
constexpr qint64 kSecond = 1000 * kMs;

// A bar on a real player showing the 2 s clip, paused at its start.
struct Strip {
    // Declared first because the output and the bar are built with a pointer to it; members are
    // destroyed in reverse order, so the player also outlives both.
    MediaPlayer player;
    VideoOutput output{&player};
    SeekBar bar{&player};

    explicit Strip(const QString& clip) {
        output.resize(160, 120);
        output.show();
        bar.resize(900, 64);
        bar.show();
        // Listening begins before open(), so the signal cannot slip past.
        QSignalSpy loaded(&player, &MediaPlayer::loaded);
        player.open(clip);
        loaded.wait(10000);
        player.pause();
        // Pausing and seeking may still be under way when the constructor returns, so tests that
        // need a still player at 0 wait for that themselves.
        player.seek(0);
    }
};

bool near(qint64 a, qint64 b) {
    // 1000 ms / 25 frames is 40 ms, and the difference has to stay below that.
    return qAbs(a - b) < 40 * kMs;  // one frame of the 25 fps clip
}

}  // namespace

class SeekBarTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(testing::makeTestVideo(clip()), "ffmpeg is needed to make the video fixture");
    }

    void showsMinutesAndSeconds_data() {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("1 min 23.456 s") << qint64(83456000) << "01:23";
        // One microsecond short of 60 s still shows 00:59: fractions are cut off, never rounded
        // up.
        QTest::newRow("just under a minute") << qint64(59999999) << "00:59";
        // Hours are left out: 3723 s is 1 h and 123 s, shown as 02:03. The next row does the same
        // with 10 h and 307 s, shown as 05:07.
        QTest::newRow("1 h 2 min 3 s") << 3723 * kSecond << "02:03";
        QTest::newRow("10 h 5 min 7 s") << 36307 * kSecond << "05:07";
        // Times before the start are shown as zero.
        QTest::newRow("negative") << -3 * kSecond << "00:00";
    }
    void showsMinutesAndSeconds() {
        QFETCH(qint64, time);
        QFETCH(QString, text);
        QCOMPARE(SeekBar::timeText(time), text);
    }

    void followsThePlayerReports_data() {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("positionText");
        QTest::addColumn<QString>("durationText");
        QTest::newRow("nothing reported yet") << qint64(0) << qint64(0) << 0 << 0 << "00:00" << "00:00";
        QTest::newRow("mid-clip") << 20 * kSecond << 1500 * kMs << 20000 << 1500 << "00:01" << "00:20";
        // The slider stops at its maximum of 2000, while the text still shows the 5 s the player
        // reported.
        QTest::newRow("position past the end") << 2 * kSecond << 5 * kSecond << 2000 << 2000 << "00:05" << "00:02";
        // With no duration the slider's range is 0 to 0, so its value stays 0 although the text
        // already shows 3 s.
        QTest::newRow("position before a duration") << qint64(0) << 3 * kSecond << 0 << 0 << "00:03" << "00:00";
        // 12700 microseconds are 12.7 ms, and the slider holds whole milliseconds, so 12.
        QTest::newRow("under a millisecond dropped") << 20 * kSecond << qint64(12700) << 20000 << 12 << "00:00" << "00:20";
    }
    void followsThePlayerReports() {
        QFETCH(qint64, duration);
        QFETCH(qint64, position);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, positionText);
        QFETCH(QString, durationText);

        MediaPlayer player;  // nothing opened: it reports zeros
        SeekBar bar(&player);
        QCOMPARE(bar.slider()->maximum(), 0);
        QCOMPARE(bar.positionText(), QString("00:00"));
        // The reports are handed over directly, duration first, because it sets the range that the
        // position has to fit in.
        bar.onDuration(duration);
        bar.onPosition(position);
        QCOMPARE(bar.slider()->minimum(), 0);
        QCOMPARE(bar.slider()->maximum(), maximum);
        QCOMPARE(bar.slider()->value(), value);
        QCOMPARE(bar.positionText(), positionText);
        QCOMPARE(bar.durationText(), durationText);
    }

    void mapsPixelsAndTimes_data() {
        QTest::addColumn<double>("along");  // share of the track; outside 0..1 is off the track
        QTest::addColumn<double>("milliseconds");
        QTest::newRow("track start") << 0.0 << 0.0;
        QTest::newRow("a quarter") << 0.25 << 5000.0;
        QTest::newRow("middle") << 0.5 << 10000.0;
        QTest::newRow("track end") << 1.0 << 20000.0;
        QTest::newRow("left of the track") << -0.2 << 0.0;
        QTest::newRow("right of the track") << 1.3 << 20000.0;
    }
    // Converts both ways over a 20 s range. For a share of 0.25 the pixel lies a quarter along the
    // track and means 5000 ms; for -0.2 it lies left of the track and means 0 ms, whose pixel is
    // the track's start.
    void mapsPixelsAndTimes() {
        QFETCH(double, along);
        QFETCH(double, milliseconds);
        MediaPlayer player;
        SeekBar bar(&player);
        bar.resize(900, 64);
        bar.show();
        bar.onDuration(20 * kSecond);
        const SeekSlider* slider = bar.slider();
        const double from = slider->pixelAt(0);
        const double to = slider->pixelAt(20000);
        // The bar is 900 wide and also holds buttons and texts; the track has to keep a useful
        // width between them.
        QVERIFY(to - from > 300);
        // Times outside the range land on the ends of the track instead of beyond it.
        QCOMPARE(slider->pixelAt(-100), from);
        QCOMPARE(slider->pixelAt(1e9), to);

        const double x = from + along * (to - from);
        QVERIFY(qAbs(slider->timeAt(x) - milliseconds) < 1e-6);
        QVERIFY(qAbs(slider->pixelAt(milliseconds) - std::clamp(x, from, to)) < 1e-6);
    }

    // While the mouse is down the bar previews the new time and the player stays where it was; the
    // seek happens on release.
    void dragShowsAndReleaseSeeks() {
        Strip strip(clip());
        // The length has to be known before pixels are worked out from times, or the positions
        // below would have no meaning.
        QTRY_COMPARE_WITH_TIMEOUT(strip.bar.duration(), 2 * kSecond, 5000);
        QTRY_VERIFY(!strip.player.isPlaying());
        QTRY_VERIFY(near(strip.player.position(), 0));
        SeekSlider* slider = strip.bar.slider();
        const int y = slider->height() / 2;
        // Gives just the horizontal place of a time; each caller adds the middle height so that
        // the pointer is on the slider.
        const auto x = [slider](double ms) { return QPoint(qRound(slider->pixelAt(ms)), 0); };

        QTest::mousePress(slider, Qt::LeftButton, {}, x(300) + QPoint(0, y));
        QTest::mouseMove(slider, x(1000) + QPoint(0, y));
        QTest::mouseMove(slider, x(1500) + QPoint(0, y));
        // The pointer sits on whole pixels, so the time is slightly off: on a track of 500 pixels,
        // one pixel of this 2 s clip is 4 ms.
        QVERIFY(qAbs(strip.bar.position() - 1500 * kMs) <= 10 * kMs);
        QCOMPARE(strip.bar.positionText(), QString("00:01"));
        // Gives a seek sent too early time to arrive, so that the next check can catch it.
        QTest::qWait(150);
        QVERIFY2(near(strip.player.position(), 0), "no seek before the drag ends");

        QTest::mouseRelease(slider, Qt::LeftButton, {}, x(1500) + QPoint(0, y));
        QTRY_VERIFY_WITH_TIMEOUT(near(strip.player.position(), 1500 * kMs), 5000);

        // Released at 12.7 ms: the bar shows 12 ms and the player goes there.
        strip.bar.endDrag(12.7);
        QCOMPARE(strip.bar.position(), 12 * kMs);
        QTRY_VERIFY_WITH_TIMEOUT(near(strip.player.position(), 12 * kMs), 5000);
    }

    // The button is pressed in three ways, each turning the state over from the one before. Its
    // name tells what a press would do, so a paused player shows Play.
    void playButtonWorksByMouseKeyboardAndAccessibility() {
        Strip strip(clip());
        QToolButton* button = strip.bar.playButton();
        QTRY_VERIFY(!strip.bar.isPlaying());
        QCOMPARE(button->accessibleName(), QString("Play"));

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(strip.player.isPlaying());
        QTRY_COMPARE(button->accessibleName(), QString("Pause"));

        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_VERIFY(!strip.player.isPlaying());
        QTRY_COMPARE(button->accessibleName(), QString("Play"));

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(strip.player.isPlaying());
    }

    void sliderKeysAndAssistiveToolsSeek() {
        Strip strip(clip());
        // The slider has to have its full range first, as a value of 1000 would be cut to 0 while
        // the maximum is still 0.
        QTRY_COMPARE_WITH_TIMEOUT(strip.bar.slider()->maximum(), 2000, 5000);
        SeekSlider* slider = strip.bar.slider();
        QVERIFY(!slider->accessibleName().isEmpty());

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
        QVERIFY(accessible && accessible->valueInterface());
        // Setting a value outside a drag seeks at once; 1000 ms is 1 s in the clip.
        accessible->valueInterface()->setCurrentValue(1000);
        QTRY_VERIFY_WITH_TIMEOUT(near(strip.player.position(), kSecond), 5000);

        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        QTRY_VERIFY_WITH_TIMEOUT(near(strip.player.position(), 0), 5000);
        QTest::keyClick(slider, Qt::Key_End);
        // The last frame begins before 2 s, so anything past 1.9 s counts as the end.
        QTRY_VERIFY_WITH_TIMEOUT(strip.player.position() > 1900 * kMs, 5000);
    }

    void muteAndVolumeReachThePlayer() {
        Strip strip(clip());
        QToolButton* mute = strip.bar.muteButton();
        QSlider* volume = strip.bar.volumeSlider();
        QCOMPARE(mute->accessibleName(), QString("Mute"));
        QCOMPARE(volume->accessibleName(), QString("Volume"));
        QVERIFY(mute->isCheckable() && !mute->isChecked());

        mute->setFocus();
        QTest::keyClick(mute, Qt::Key_Space);
        QVERIFY(strip.player.isMuted());
        // The player's own answer changes at once, but the core behind it follows later and is
        // polled.
        QTRY_VERIFY(strip.player.core().flag("mute"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(mute);
        QVERIFY(accessible && accessible->actionInterface());
        // Screen readers learn from this state that sound is off, as the name alone stays Mute.
        QVERIFY(accessible->state().checked);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!strip.player.isMuted());
        QTRY_VERIFY(!strip.player.core().flag("mute", true));

        volume->setFocus();
        // Going to 0 first makes the next step exact: one page up adds 10, whatever the volume was
        // before.
        QTest::keyClick(volume, Qt::Key_Home);
        QCOMPARE(strip.player.volume(), 0);
        QTest::keyClick(volume, Qt::Key_PageUp);
        QCOMPARE(strip.player.volume(), 10);
        QTRY_COMPARE(strip.player.core().number("volume"), 10.0);
        // Assistive tools use the same scale as the keys, and 55 shows that values between the
        // page steps get through.
        QAccessible::queryAccessibleInterface(volume)->valueInterface()->setCurrentValue(55);
        QTRY_COMPARE(strip.player.core().number("volume"), 55.0);
    }

  private:
    QString clip() const { return dir_.filePath("clip.mp4"); }
    QTemporaryDir dir_;
};

QTEST_MAIN(SeekBarTest)
#include "seek_bar_test.moc"
