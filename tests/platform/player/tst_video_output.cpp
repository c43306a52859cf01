/*
 * Draws the same clip with the software and the OpenGL renderer and checks the grabbed pixels.
 * Each row of drawsFrames builds a player and an output, opens the clip, waits for a frame, and
 * then looks for black bars at the sides and a bright picture between them.
 */
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/player/media_player.h"
#include "platform/player/video_output.h"
#include "test_video.h"

using tandrel::MediaPlayer;
using tandrel::VideoOutput;

Q_DECLARE_METATYPE(VideoOutput::Renderer)

// Both renderers on a real X server: each draws the clip's frames, letterboxed on black.
class VideoOutputTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(tandrel::testing::makeTestVideo(dir_.filePath("clip.mp4")),
                 "ffmpeg is needed to make the video fixture");
    }

    void drawsFrames_data() {
        QTest::addColumn<VideoOutput::Renderer>("renderer");
        QTest::newRow("software") << VideoOutput::Renderer::Software;
        QTest::newRow("OpenGL") << VideoOutput::Renderer::OpenGl;
    }
    void drawsFrames() {
        QFETCH(VideoOutput::Renderer, renderer);
        if (renderer == VideoOutput::Renderer::OpenGl) {
            QOpenGLContext probe;
            // Without a usable context the OpenGL row is skipped, and the software row still
            // counts.
            if (!probe.create()) {
                QSKIP("this X server offers no OpenGL");
            }
        }
        MediaPlayer player;
        VideoOutput output(&player, renderer);
        // The output must keep the renderer asked for and not quietly fall back to the other.
        QCOMPARE(output.renderer(), renderer);
        // Wider than the 4:3 clip: black bars left and right.
        output.resize(480, 240);
        output.show();
        QVERIFY(QTest::qWaitForWindowExposed(&output));
        QSignalSpy loaded(&player, &MediaPlayer::loaded);
        player.open(dir_.filePath("clip.mp4"));
        QVERIFY(loaded.wait(10000));
        QVERIFY(output.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(!output.grabFrame().isNull(), 5000);
        QTest::qWait(200);
        const QImage frame = output.grabFrame();
        const qreal ratio = output.devicePixelRatioF();
        QCOMPARE(frame.size(), (QSizeF(480, 240) * ratio).toSize());
        // Takes widget coordinates and scales them to the pixels of the grabbed frame: at a ratio
        // of 1.5, (470, 120) reads pixel (705, 180).
        const auto at = [&](int x, int y) { return frame.pixelColor(int(x * ratio), int(y * ratio)); };
        QCOMPARE(at(10, 120).value(), 0);   // bar
        QCOMPARE(at(470, 120).value(), 0);  // bar
        int brightest = 0;  // the picture: the test pattern is bright somewhere along a row
        // The picture spans 80 to 400, so this range stays ten pixels clear of both bars.
        for (int x = 90; x < 390; x += 4) {
            brightest = std::max(brightest, at(x, 120).value());
        }
        QVERIFY(brightest > 150);
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(VideoOutputTest)
#include "tst_video_output.moc"
