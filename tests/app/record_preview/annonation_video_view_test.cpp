/*
 * Checks drawing over a paused video frame: the view shows the frame under a transparent canvas,
 * and leaving or saving ends in its finished signal. A shared helper draws a rectangle with mouse
 * events, and the tests then either leave or press the check control from the keyboard. Leaving
 * must report an empty path and add no file, while saving must report a PNG that holds the drawing
 * without the frame. The pixel checks rely on where the helper drags, so the two have to change
 * together.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/modules/main/views/annonation_video_view.h"
#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

// A paused frame: pure green, so that any of it leaking into the saved layer shows.
QImage greenFrame() {
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(Qt::green);
    return frame;
}

// Drags from one quarter to three quarters of the surface: on 800 by 600 that is from (200, 150)
// to (600, 450). The centre and the corners stay unpainted and the top edge lies at a quarter of
// the height, which savesTheLayerAlone counts on.
void drawRectangle(AnnonationVideoView& view) {
    // The shape has to be chosen before the press, as the press starts the drawing.
    view.selectShape(ShapeType::Rectangle);
    QWidget* surface = view.canvasView()->viewport();
    const QPoint from(surface->width() / 4, surface->height() / 4);
    const QPoint to(surface->width() * 3 / 4, surface->height() * 3 / 4);
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    // Several moves imitate a real drag. The last one, i = 8, lands exactly on the end point.
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(surface, from + (to - from) * i / 8);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
}

}  // namespace

class AnnonationVideoViewTest : public QObject {
    Q_OBJECT

  private slots:
    void layerCoversTheFrame() {
        AnnonationVideoView view("/somewhere/Record-1.mp4", greenFrame());
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A canvas background with alpha 0 lets the frame below show through.
        QCOMPARE(view.canvas()->backgroundColor().alpha(), 0);
        QVERIFY(view.canvasView()->isVisible());
        // The whole area under the bar, whatever the frame's shape.
        QCOMPARE(view.canvasView()->geometry(), view.canvasView()->parentWidget()->rect());
        const QImage shown = view.grab().toImage();
        QCOMPARE(shown.pixelColor(500, 400), QColor(Qt::green));
    }

    void leavesWithNothingChanged_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Esc") << true;
        QTest::newRow("back control") << false;
    }
    // Draws first, so that there is a change to throw away, and then leaves by Esc or by the back
    // control. Both ways must end the same.
    void leavesWithNothingChanged() {
        QFETCH(bool, byKey);
        QTemporaryDir dir;
        const QString recording = dir.filePath("Record-1.mp4");
        QFile file(recording);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("recorded bytes");
        file.close();

        AnnonationVideoView view(recording, greenFrame());
        QSignalSpy finished(&view, &ImageEditView::finished);
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        drawRectangle(view);
        // Proves that the mouse events really drew something; without it the test could pass on an
        // untouched canvas.
        QVERIFY(view.canvas()->canUndo());
        if (byKey) {
            QTest::keyClick(view.canvasView(), Qt::Key_Escape);
        } else {
            view.findChild<QWidget*>("backControl")->setFocus();
            QTest::keyClick(view.findChild<QWidget*>("backControl"), Qt::Key_Space);
        }
        // There is no waiting here: leaving has to emit finished before the key event returns, and
        // just once.
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.first().first().toString().isEmpty());
        // The recording is still the sole file in the folder, so no layer was written beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Record-1.mp4"});
    }

    void savesTheLayerAlone_data() {
        QTest::addColumn<bool>("withRecording");
        QTest::newRow("beside the recording") << true;
        QTest::newRow("opened by the route, no path") << false;
    }
    // With a recording path the layer goes into the recording's folder; without one it goes into
    // the tandrel folder under the storage folder. Neither folder is created here, so saving has
    // to work when the target folder does not exist yet.
    void savesTheLayerAlone() {
        QFETCH(bool, withRecording);
        QTemporaryDir dir;
        // Set before the view is built, so that the row without a path writes into the temporary
        // folder and not into the user's own.
        StorageBox::setFolder(dir.path());
        const QString recording = withRecording ? dir.filePath("clips/Record-1.mp4") : QString();
        const QString folder = withRecording ? dir.filePath("clips") : dir.filePath("tandrel");

        AnnonationVideoView view(recording, greenFrame());
        QSignalSpy finished(&view, &ImageEditView::finished);
        view.resize(900, 660);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        drawRectangle(view);
        // The saved layer is measured against the drawing area, not against the 640 by 360 frame.
        const QSize area = view.canvasView()->size();

        view.findChild<QWidget*>("checkAction")->setFocus();
        QTest::keyClick(view.findChild<QWidget*>("checkAction"), Qt::Key_Space);
        // Saving is still running when the key event returns, so the result is awaited through
        // finished, for up to 20 seconds.
        QVERIFY(view.isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);

        const QString saved = finished.first().first().toString();
        QCOMPARE(QFileInfo(saved).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(QRegularExpression("^Annonations-\\d{13}\\.png$")
                    .match(QFileInfo(saved).fileName())
                    .hasMatch());
        const QImage layer(saved);
        QCOMPARE(layer.size(), area);
        QVERIFY(layer.hasAlphaChannel());
        // Transparent where nothing was drawn (the frame is not in it), red on the outline.
        QCOMPARE(layer.pixelColor(area.width() / 2, area.height() / 2).alpha(), 0);
        QCOMPARE(layer.pixelColor(5, 5).alpha(), 0);
        // The middle of the rectangle's top edge: a quarter of the height is the same row where
        // the helper started its drag. The limits are looser than pure red to allow for smoothed
        // edges.
        const QColor edge = layer.pixelColor(area.width() / 2, area.height() / 4);
        QVERIFY2(edge.alpha() > 200 && edge.red() > 200 && edge.green() < 100,
                 qPrintable(edge.name(QColor::HexArgb)));
    }
};

QTEST_MAIN(AnnonationVideoViewTest)
#include "annonation_video_view_test.moc"
