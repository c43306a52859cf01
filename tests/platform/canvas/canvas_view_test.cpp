/*
 * Drives the view with synthetic mouse, key and wheel events and checks what they leave on the
 * canvas behind it. Every case but the last builds its own Fixture, waits until the window is
 * exposed or active, sends events to the viewport or the view, and then reads the result from the
 * canvas, so no state passes between cases. Pixel positions in the drags can be read as canvas
 * units as long as the view is neither resized nor zoomed. Positions of objects and handles go
 * through toViewport() first.
 */
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <numbers>

#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/ink_layer.h"
#include "platform/canvas/selection_overlay.h"
#include "platform/canvas/shape_drawable.h"
#include "platform/canvas/text_drawable.h"

using namespace tandrel;

namespace {

constexpr double kPi = std::numbers::pi;

// A 400 × 250 view over an 800 × 500 picture: one canvas unit is one view pixel at zoom 1.
struct Fixture {
    // Must stay declared before the view: the view takes a pointer to the canvas when it is built,
    // and members are destroyed in reverse order, so the canvas outlives it.
    DrawingCanvas canvas;
    CanvasView view{&canvas};

    // show() and activateWindow() only ask the window system, which answers later, so a test has
    // to wait for exposure, or for activation if it types keys, before sending events.
    Fixture() {
        QImage picture(800, 500, QImage::Format_RGB32);
        picture.fill(Qt::white);
        canvas.setBackgroundImage(picture);
        view.resize(400, 250);
        view.show();
        view.activateWindow();
    }

    QWidget* surface() { return view.viewport(); }

    // Sends a press, three moves at about a quarter, half and three quarters of the way, a move to
    // the end point and a release. QPoint holds integers, so the step is rounded; the separate
    // last move makes sure the gesture ends exactly at the target. The modifiers go with the press
    // and the release but not with the moves.
    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i) {
            QTest::mouseMove(surface(), from + step * i);
        }
        QTest::mouseMove(surface(), to);
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, to);
    }

    // Where a selection handle is on screen.
    QPoint cornerOf(CanvasObject* object) {
        // The 6 pixels are added after the mapping to the viewport, so the handle keeps its
        // distance from the corner at any zoom. Adding them to the right and downwards fits an
        // unrotated object only.
        const QRectF content = object->contentRect();
        return view.toViewport(object->mapToScene(content.bottomRight())).toPoint() + QPoint(6, 6);
    }
    QPoint rotateHandleOf(CanvasObject* object) {
        // The handle is looked for 36 view pixels straight above the top edge, at local x = 0.
        // Like cornerOf(), this holds only while the object is not rotated.
        const QRectF content = object->contentRect();
        const QPointF top = view.toViewport(object->mapToScene(QPointF(0, content.top())));
        return (top - QPointF(0, 6 + 30)).toPoint();
    }
};

}  // namespace

class CanvasViewTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }

    void canvasTakesTheViewSize() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QCOMPARE(f.canvas.canvasSize(), QSizeF(400, 250));
        // Once drawn on, the canvas keeps its size and the view scales it.
        f.canvas.addText(QStringLiteral("x"), {10, 10});
        // The view is now twice the canvas size in both directions, so view point (400, 250) has
        // to map back to canvas point (200, 125).
        f.view.resize(800, 500);
        QCOMPARE(f.canvas.canvasSize(), QSizeF(400, 250));
        QCOMPARE(f.view.toCanvas({400, 250}), QPointF(200, 125));
    }

    void dragDrawsAStroke() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.canvas.setFreeStyleMode(FreeStyleMode::Draw);
        f.canvas.setFreeStyleColor(Qt::red);
        f.drag({50, 125}, {350, 125});
        QCOMPARE(f.canvas.inkLayer()->strokes().size(), std::size_t(1));
        // Rendered at twice the canvas size, so the stroke at y = 125 appears at y = 250. The
        // second sample, at y = 200, is 25 canvas units above it and must still show the white
        // picture.
        const QImage out = f.canvas.render({800, 500});
        QCOMPARE(out.pixelColor(400, 250), QColor(Qt::red));
        QCOMPARE(out.pixelColor(400, 200), QColor(Qt::white));
    }

    void shapeDragDrawsOneShape() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.canvas.setShapeType(ShapeType::Rectangle);
        f.drag({100, 50}, {200, 150});
        QCOMPARE(f.canvas.drawables().size(), 1);
        QCOMPARE(f.canvas.shapeType(), ShapeType::None);
        auto* rect = dynamic_cast<ShapeDrawable*>(f.canvas.selectedDrawable());
        QVERIFY(rect);
        // The shape spans (100, 50) to (200, 150), which puts its position, the centre, at (150,
        // 100). The next drag grabs the left edge at (100, 100) and moves it by 30, hence x = 180,
        // which is still 20 short of the centre line at x = 200.
        QCOMPARE(rect->extent(), QPointF(100, 100));
        // The second drag picks the shape up instead of drawing another.
        f.drag({100, 100}, {130, 100});
        QCOMPARE(f.canvas.drawables().size(), 1);
        QCOMPARE(rect->pos(), QPointF(180, 100));
    }

    void movingSnapsToTheCentreLines() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        TextDrawable* text = f.canvas.addText(QStringLiteral("Snap"), {150, 60});
        const QPoint grip = f.view.toViewport({150, 60}).toPoint();
        QTest::mousePress(f.surface(), Qt::LeftButton, {}, grip);
        // Brings the text to x = 190, so that the next move, to 201, passes the centre line
        // between two events. The snap has to catch that crossing as well as a nearby position.
        // The height of 60 stays far from the horizontal centre line at y = 125.
        QTest::mouseMove(f.surface(), grip + QPoint(40, 0));
        QTest::mouseMove(f.surface(), grip + QPoint(51, 0));  // jumps across x = 200
        QCOMPARE(text->pos(), QPointF(200, 60));
        QTest::mouseMove(f.surface(), grip + QPoint(58, 0));  // 8 away: still held
        QCOMPARE(text->pos(), QPointF(200, 60));
        QTest::mouseMove(f.surface(), grip + QPoint(62, 0));  // 12 away: let go
        QCOMPARE(text->pos(), QPointF(212, 60));
        QTest::mouseRelease(f.surface(), Qt::LeftButton, {}, grip + QPoint(62, 0));
        // The press, all four moves and the release make up one undo step, so a single undo skips
        // the snapped positions and returns to the start.
        f.canvas.undo();
        QCOMPARE(text->pos(), QPointF(150, 60));
    }

    void handlesScaleAndRotate() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.canvas.setShapeType(ShapeType::Rectangle);
        f.drag({150, 75}, {250, 175});
        auto* rect = f.canvas.selectedDrawable();
        QVERIFY(rect);

        // Dragging the rotation handle a quarter turn round lands on exactly π/2.
        const QPoint centre = f.view.toViewport(rect->pos()).toPoint();
        const QPoint handle = f.rotateHandleOf(rect);
        QCOMPARE(f.canvas.selectionOverlay()->handleAt(handle, f.view.viewportTransform()),
                 SelectionOverlay::Handle::Rotate);
        // Distance from the centre to the handle in view pixels. The drag ends that far to the
        // right but one pixel lower, so the raw angle is slightly more than a quarter turn, and
        // the 1e-9 tolerance passes only if the rotation is pulled onto π/2.
        const int radius = centre.y() - handle.y();
        f.drag(handle, centre + QPoint(radius, 1));
        QVERIFY(qAbs(rect->objectTransform().rotation - kPi / 2) < 1e-9);

        // A corner dragged twice as far from the centre doubles the size.
        f.canvas.undo();
        // Taken after the undo, because cornerOf() expects an unrotated object.
        const QPoint corner = f.cornerOf(rect);
        QCOMPARE(f.canvas.selectionOverlay()->handleAt(corner, f.view.viewportTransform()),
                 SelectionOverlay::Handle::Scale);
        f.drag(corner, centre + (corner - centre) * 2);
        // The loose tolerance allows for handle and centre being rounded to whole pixels. After
        // the undo the scale has to be exactly 1 again.
        QVERIFY(qAbs(rect->scale() - 2.0) < 0.02);
        f.canvas.undo();
        QCOMPARE(rect->scale(), 1.0);
    }

    void clickOnBareCanvasDeselects() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.canvas.setShapeType(ShapeType::Oval);
        // A finished shape is selected straight away, so the click has something to deselect. It
        // lands at (300, 200), well clear of the oval, which ends at (80, 80).
        f.drag({20, 20}, {80, 80});
        QVERIFY(f.canvas.selectedDrawable());
        QTest::mouseClick(f.surface(), Qt::LeftButton, {}, {300, 200});
        QVERIFY(!f.canvas.selectedDrawable());
    }

    void keys() {
        Fixture f;
        // Key handling depends on focus, so this waits for an active window rather than just an
        // exposed one.
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        f.view.setFocus();
        f.canvas.setShapeType(ShapeType::Line);
        f.drag({20, 20}, {80, 80});
        QCOMPARE(f.canvas.drawables().size(), 1);

        QTest::keyClick(&f.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.canvas.drawables().size(), 0);
        QTest::keyClick(&f.view, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.canvas.drawables().size(), 1);
        QTest::keyClick(&f.view, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is a second way to redo: the plain Ctrl+Z before it took the line away, and
        // this brings it back.
        QTest::keyClick(&f.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.canvas.drawables().size(), 1);

        // Selected explicitly, because undoing the line cleared its selection and Delete acts on
        // the selected object.
        f.canvas.selectDrawable(f.canvas.drawables().front());
        QTest::keyClick(&f.view, Qt::Key_Delete);
        QCOMPARE(f.canvas.drawables().size(), 0);

        f.canvas.setFreeStyleMode(FreeStyleMode::Erase);
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QCOMPARE(f.canvas.freeStyleMode(), FreeStyleMode::None);
        f.canvas.setShapeType(ShapeType::Oval);
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QCOMPARE(f.canvas.shapeType(), ShapeType::None);
    }

    void typingGoesIntoTheText() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        // Without arguments, addText() opens an empty text for editing at once, so the keys sent
        // to the view end up in it.
        f.canvas.addText();
        QTest::keyClicks(&f.view, QStringLiteral("Hi there"));
        QCOMPARE(f.canvas.editingText()->text(), QStringLiteral("Hi there"));
        // Delete and Ctrl+Z belong to the text while it is edited.
        QTest::keyClick(&f.view, Qt::Key_Backspace);
        // Backspace leaves "Hi ther" and Ctrl+Z puts the last letter back. Had the canvas taken
        // the undo, its own history would have changed instead of the letters.
        QTest::keyClick(&f.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.canvas.editingText()->text(), QStringLiteral("Hi there"));
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QVERIFY(!f.canvas.hasTextFocus());
        QCOMPARE(f.canvas.drawables().size(), 1);

        // A double click opens it again.
        auto* text = dynamic_cast<TextDrawable*>(f.canvas.drawables().front());
        QTest::mouseDClick(f.surface(), Qt::LeftButton, {},
                           f.view.toViewport(text->pos()).toPoint());
        QCOMPARE(f.canvas.editingText(), text);
        // A click elsewhere closes it.
        QTest::mouseClick(f.surface(), Qt::LeftButton, {}, {5, 5});
        QVERIFY(!f.canvas.hasTextFocus());
    }

    void zoomStaysInRange() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        // With the default settings the zoom is held between 1 and 5: 10 comes back as 5, and 0.2
        // as 1. The wheel part below therefore starts from zoom 1, where view and canvas points
        // coincide.
        f.view.setZoom(10);
        QCOMPARE(f.view.zoom(), 5.0);
        f.view.setZoom(0.2);
        QCOMPARE(f.view.zoom(), 1.0);

        // An angle delta of 240 is two notches of an ordinary mouse wheel, and Ctrl makes the
        // wheel zoom.
        QWheelEvent wheel(QPointF(100, 60), f.surface()->mapToGlobal(QPointF(100, 60)), {},
                          QPoint(0, 240), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(f.surface(), &wheel);
        QVERIFY(f.view.zoom() > 1.3);
        // The point under the wheel stays put.
        QVERIFY((f.view.toCanvas({100, 60}) - QPointF(100, 60)).manhattanLength() < 1.5);
    }

    void drawingWhileZoomedLandsUnderThePointer() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        // At zoom 2 around (200, 125), a view x maps to 200 + (x - 200) / 2 on the canvas. The
        // drag from 100 to 300 must therefore give a stroke from 150 to 250, at an unchanged
        // height of 125.
        f.view.setZoom(2, QPointF(200, 125));
        f.canvas.setFreeStyleMode(FreeStyleMode::Draw);
        f.drag({100, 125}, {300, 125});
        const QRectF bounds = f.canvas.inkLayer()->strokes().front().path.controlPointRect();
        QVERIFY(qAbs(bounds.left() - 150) < 1.5);
        QVERIFY(qAbs(bounds.right() - 250) < 1.5);
        QVERIFY(qAbs(bounds.center().y() - 125) < 1.5);
    }

    void zoomCanBeSwitchedOff() {
        CanvasSettings settings;
        // Set before the canvas is built, since the settings are handed to its constructor. The
        // view is never shown: setZoom() is called directly and needs no window events.
        settings.zoom.enabled = false;
        DrawingCanvas canvas(settings);
        CanvasView view(&canvas);
        view.setZoom(3);
        QCOMPARE(view.zoom(), 1.0);
    }
};

// Supplies main(), which runs the private slots above. The .moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(CanvasViewTest)
#include "canvas_view_test.moc"
