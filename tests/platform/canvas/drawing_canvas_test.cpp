/*
 * Tests the canvas without a view, calling its stroke, shape, text and history methods directly
 * and checking rendered pixels, the list of objects and the undo state. The helpers stroke() and
 * shape() play whole gestures in the order the canvas expects: choose the tool, begin, extend,
 * end. Each case creates its own canvas, so its undo history starts empty, and many cases count
 * undo steps to prove that an action recorded exactly one or none. Object pointers are kept across
 * undo and redo, which relies on the canvas holding on to removed objects instead of deleting
 * them.
 */
#include <QApplication>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>

#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/ink_layer.h"
#include "platform/canvas/shape_drawable.h"
#include "platform/canvas/text_drawable.h"

using namespace tandrel;

namespace {

// Pure primaries differ by 255 in two channels, so a sampled pixel can't be mistaken for another
// of the three despite the tolerance in near().
const QColor kBlue = QColor::fromRgb(0, 0, 255);
const QColor kRed = QColor::fromRgb(255, 0, 0);
const QColor kGreen = QColor::fromRgb(0, 255, 0);

QImage solid(const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// With no view attached, the canvas works at the picture's size of 400 × 250, so its centre is
// (200, 125) and a render at that size has one pixel per unit. It is returned by pointer because a
// QObject can be neither copied nor moved.
std::unique_ptr<DrawingCanvas> makeCanvas(CanvasSettings settings = {}) {
    auto canvas = std::make_unique<DrawingCanvas>(settings);
    canvas->setBackgroundImage(solid({400, 250}, kBlue));
    return canvas;
}

// Plays one complete stroke and puts the ink tool away afterwards, so that a later step starts
// with no mode left over. The list needs at least one point, as front() is read unchecked; the
// points after the first go to extendStroke(). Erasing takes the same path, with the width acting
// as the eraser's size.
void stroke(DrawingCanvas& canvas, FreeStyleMode mode, const QList<QPointF>& points,
            const QColor& color = kRed, double width = 10) {
    canvas.setFreeStyleMode(mode);
    canvas.setFreeStyleColor(color);
    canvas.setFreeStyleStrokeWidth(width);
    canvas.beginStroke(points.front());
    for (const QPointF& p : points.mid(1)) {
        canvas.extendStroke(p);
    }
    canvas.endStroke();
    canvas.setFreeStyleMode(FreeStyleMode::None);
}

// Drags out one shape by way of the midpoint and returns it through the selection, because
// endShape() selects what it has just drawn. The result is null if the selected object is no
// ShapeDrawable or nothing is selected. The fixed pen width of 6 matters to tests that pick an
// outline.
ShapeDrawable* shape(DrawingCanvas& canvas, ShapeType type, const QPointF& from, const QPointF& to,
                     bool filled = false, const QColor& color = kGreen) {
    canvas.setShapeType(type);
    canvas.setShapePaint({color, 6, filled, Qt::RoundCap});
    canvas.beginShape(from);
    canvas.updateShape((from + to) / 2);
    canvas.updateShape(to);
    canvas.endShape();
    return dynamic_cast<ShapeDrawable*>(canvas.selectedDrawable());
}

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Differences of up to 7 per channel pass, which leaves room for rounding and smoothing in the
// render. Alpha is compared too, so a transparent pixel never matches an opaque colour.
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 &&
           qAbs(a.blue() - b.blue()) < 8 && qAbs(a.alpha() - b.alpha()) < 8;
}

// What the canvas holds, to compare states across undo and redo.
struct Snapshot {
    std::size_t strokes;
    QStringList objects;

    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const DrawingCanvas& canvas) {
    Snapshot s{canvas.inkLayer()->strokes().size(), {}};
    for (CanvasObject* object : canvas.drawables()) {
        const auto t = object->objectTransform();
        QString text;
        if (auto* label = dynamic_cast<TextDrawable*>(object)) {
            text = label->text() + "/" + QString::number(label->textStyle().fontSize);
        }
        // Rotation is written with three decimals, so tiny rounding differences don't break a
        // comparison. A rotation of 0.5 and a scale of 1.5 give "r0.500 s1.5". For anything but a
        // text the last part stays empty.
        s.objects << QStringLiteral("%1@%2,%3 r%4 s%5 %6")
                         .arg(object->metaObject()->className())
                         .arg(t.position.x())
                         .arg(t.position.y())
                         .arg(t.rotation, 0, 'f', 3)
                         .arg(t.scale)
                         .arg(text);
    }
    return s;
}

}  // namespace

class DrawingCanvasTest : public QObject {
    Q_OBJECT
  private slots:
    void eraserClearsInkOnly() {
        auto canvas = makeCanvas();
        shape(*canvas, ShapeType::Rectangle, {185, 185}, {215, 215}, true);
        stroke(*canvas, FreeStyleMode::Draw, {{20, 125}, {200, 125}, {380, 125}});
        // The eraser runs down x = 200 and crosses both the stroke at y = 125 and the filled
        // rectangle around (200, 200). It is stored as a second entry in the ink layer, which is
        // why the count below is 2 and why undo can bring the red back.
        stroke(*canvas, FreeStyleMode::Erase, {{200, 20}, {200, 120}, {200, 240}}, kRed, 12);
        QCOMPARE(canvas->inkLayer()->strokes().size(), std::size_t(2));

        QImage out = canvas->render({400, 250});
        QVERIFY(near(at(out, 100, 125), kRed));    // ink away from the eraser
        QVERIFY(near(at(out, 200, 125), kBlue));   // cleared down to the background
        QVERIFY(near(at(out, 200, 200), kGreen));  // the rectangle under the eraser stays
        QVERIFY(near(at(out, 200, 60), kBlue));

        canvas->undo();  // the erase is one step of its own
        out = canvas->render({400, 250});
        QVERIFY(near(at(out, 200, 125), kRed));
        canvas->redo();
        QVERIFY(near(at(canvas->render({400, 250}), 200, 125), kBlue));
    }

    void eraserOverBareCanvasIsNoStep() {
        auto canvas = makeCanvas();
        stroke(*canvas, FreeStyleMode::Draw, {{20, 20}, {60, 20}});
        // Passes 180 units below the only stroke and touches no ink, so nothing is stored. One
        // undo, which takes back the drawn stroke, must then empty the history.
        stroke(*canvas, FreeStyleMode::Erase, {{20, 200}, {300, 200}});
        QCOMPARE(canvas->inkLayer()->strokes().size(), std::size_t(1));
        canvas->undo();
        QVERIFY(!canvas->canUndo());
    }

    void renderScalesFromCanvasSize() {
        auto canvas = makeCanvas();
        stroke(*canvas, FreeStyleMode::Draw, {{10, 125}, {200, 125}, {390, 125}}, kRed, 5);
        const QImage out = canvas->render({2880, 1800});
        QCOMPARE(out.size(), QSize(2880, 1800));
        // 7.2 pixels per canvas unit: the 5-unit stroke is 36 pixels thick.
        QVERIFY(near(at(out, 1440, 900), kRed));
        // The stroke is centred on y = 900 and reaches 18 pixels either way, from 882 to 918. Rows
        // 885 and 915 lie just inside it, 870 and 930 just outside.
        QVERIFY(near(at(out, 1440, 885), kRed));
        QVERIFY(near(at(out, 1440, 915), kRed));
        QVERIFY(near(at(out, 1440, 870), kBlue));
        QVERIFY(near(at(out, 1440, 930), kBlue));
        QVERIFY(near(at(out, 100, 100), kBlue));
    }

    void renderKeepsTransparency() {
        DrawingCanvas canvas;
        canvas.setBackgroundColor(Qt::transparent);
        canvas.setCanvasSize({200, 100});
        stroke(canvas, FreeStyleMode::Draw, {{10, 50}, {190, 50}});
        // Twice the canvas size, so pixel (200, 100) is canvas point (100, 50) on the stroke,
        // while (5, 5) lies away from any ink and must keep an alpha of 0.
        const QImage out = canvas.render({400, 200});
        QCOMPARE(out.pixelColor(5, 5).alpha(), 0);
        QVERIFY(near(out.pixelColor(200, 100), kRed));
    }

    void renderWithoutSizeGivesNothing() {
        DrawingCanvas canvas;
        // Two separate causes of a null image: here the canvas has no size yet, and below the
        // canvas has one but the requested width is 0.
        QVERIFY(canvas.render({100, 100}).isNull());
        auto sized = makeCanvas();
        QVERIFY(sized->render({0, 10}).isNull());
    }

    // Supplies the rows for oneShapePerSelection(); Qt Test pairs the two by the _data suffix and
    // runs the test once for each row.
    void oneShapePerSelection_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("line") << int(ShapeType::Line);
        QTest::newRow("arrow") << int(ShapeType::Arrow);
        QTest::newRow("double arrow") << int(ShapeType::DoubleArrow);
        QTest::newRow("rectangle") << int(ShapeType::Rectangle);
        QTest::newRow("oval") << int(ShapeType::Oval);
    }
    void oneShapePerSelection() {
        QFETCH(int, type);
        auto canvas = makeCanvas();
        ShapeDrawable* drawn = shape(*canvas, ShapeType(type), {50, 50}, {150, 120});
        QVERIFY(drawn);
        QCOMPARE(int(drawn->shapeType()), type);
        // The extent is end minus start, (150 - 50, 120 - 50), and the position is the middle of
        // the drag, not its first corner. The tool is back at None because shapes are drawn once
        // per selection by default.
        QCOMPARE(drawn->extent(), QPointF(100, 70));
        QCOMPARE(drawn->pos(), QPointF(100, 85));
        QCOMPARE(canvas->shapeType(), ShapeType::None);
        QCOMPARE(canvas->drawables().size(), 1);
        QVERIFY(canvas->canUndo());
    }

    void shapeToolStaysWhenAskedTo() {
        CanvasSettings settings;
        // Has to be set before makeCanvas(), which passes the settings on to the constructor.
        settings.shapes.drawOnce = false;
        auto canvas = makeCanvas(settings);
        shape(*canvas, ShapeType::Oval, {10, 10}, {60, 60});
        QCOMPARE(canvas->shapeType(), ShapeType::Oval);
    }

    void aClickDrawsNoShape() {
        auto canvas = makeCanvas();
        canvas->setShapeType(ShapeType::Rectangle);
        canvas->beginShape({50, 50});
        // A movement of 1 by 2 units is too small to count as a drag. endShape() then drops the
        // shape without a step and leaves the tool selected.
        canvas->updateShape({51, 52});
        canvas->endShape();
        QVERIFY(canvas->drawables().isEmpty());
        QVERIFY(!canvas->canUndo());
        QCOMPARE(canvas->shapeType(), ShapeType::Rectangle);  // still waiting for its shape
    }

    void constrainedShapes() {
        auto canvas = makeCanvas();
        canvas->setShapeType(ShapeType::Rectangle);
        canvas->beginShape({10, 10});
        // The third argument constrains the shape. The raw drag is 50 by 20, and the longer side
        // wins, giving 50 by 50.
        canvas->updateShape({60, 30}, true);
        canvas->endShape();
        auto* square = dynamic_cast<ShapeDrawable*>(canvas->selectedDrawable());
        QCOMPARE(square->extent(), QPointF(50, 50));
        canvas->setShapeType(ShapeType::Line);
        canvas->beginShape({10, 10});
        // For a line the constraint acts on the direction: (100, 10) is under 6 degrees off the
        // horizontal, so the line is laid flat. The tolerance covers rounding in the angle
        // calculation.
        canvas->updateShape({110, 20}, true);
        canvas->endShape();
        auto* line = dynamic_cast<ShapeDrawable*>(canvas->selectedDrawable());
        QVERIFY(qAbs(line->extent().y()) < 1e-9);
    }

    void toolsExcludeEachOther() {
        auto canvas = makeCanvas();
        canvas->setFreeStyleMode(FreeStyleMode::Draw);
        canvas->setShapeType(ShapeType::Arrow);
        QCOMPARE(canvas->freeStyleMode(), FreeStyleMode::None);
        canvas->setFreeStyleMode(FreeStyleMode::Erase);
        QCOMPARE(canvas->shapeType(), ShapeType::None);
        // Adding a text also puts the eraser away, so neither tool competes with the text for
        // input.
        canvas->addText();
        QCOMPARE(canvas->freeStyleMode(), FreeStyleMode::None);
        QVERIFY(canvas->hasTextFocus());
        canvas->setFreeStyleMode(FreeStyleMode::Draw);  // picking a tool closes the text
        QVERIFY(!canvas->hasTextFocus());
    }

    void newTextIsOneStepOrNothing() {
        auto canvas = makeCanvas();
        // Created before the text is added, as a spy counts only what is emitted after it exists.
        // Opening the text gives one signal and closing it a second.
        QSignalSpy focus(canvas.get(), &DrawingCanvas::textFocusChanged);
        canvas->addText();
        QCOMPARE(focus.count(), 1);
        QVERIFY(canvas->editingText());
        QCOMPARE(canvas->editingText()->pos(), QPointF(200, 125));
        canvas->endTextEditing();  // nothing typed: no text, no step
        QCOMPARE(focus.count(), 2);
        QVERIFY(canvas->drawables().isEmpty());
        QVERIFY(!canvas->canUndo());

        canvas->addText();
        canvas->editingText()->setText(QStringLiteral("Look here"));
        canvas->setTextStyle({kGreen, 40, 700});  // restyles the text being edited
        // Fetched while editing is still open, since editingText() refers to the text being
        // edited. The pointer is used again after undo and redo, so the same object has to survive
        // both.
        TextDrawable* text = canvas->editingText();
        QCOMPARE(text->textStyle().fontSize, 40.0);
        canvas->endTextEditing();
        QCOMPARE(canvas->drawables(), QList<CanvasObject*>{text});
        QCOMPARE(canvas->selectedDrawable(), text);
        canvas->undo();
        QVERIFY(canvas->drawables().isEmpty());
        QVERIFY(!canvas->selectedDrawable());
        canvas->redo();
        QCOMPARE(text->text(), QStringLiteral("Look here"));
    }

    void editingAnExistingText() {
        auto canvas = makeCanvas();
        TextDrawable* text = canvas->addText(QStringLiteral("Hello"), {100, 100});
        canvas->editText(text);
        QVERIFY(canvas->hasTextFocus());
        text->setText(QStringLiteral("Bye"));
        canvas->endTextEditing();
        QCOMPARE(text->text(), QStringLiteral("Bye"));
        canvas->undo();
        QCOMPARE(text->text(), QStringLiteral("Hello"));

        // Emptied, the text goes; undo brings it back with its words.
        canvas->editText(text);
        // Text made up of spaces alone counts as empty. Removing it and changing its words form
        // one step, so a single undo restores the object with "Hello" and not with the blanks.
        text->setText(QStringLiteral("  "));
        canvas->endTextEditing();
        QVERIFY(canvas->drawables().isEmpty());
        canvas->undo();
        QCOMPARE(canvas->drawables(), QList<CanvasObject*>{text});
        QCOMPARE(text->text(), QStringLiteral("Hello"));
    }

    void renderClosesTextEditing() {
        auto canvas = makeCanvas();
        canvas->addText();
        // Some content is needed here, because an empty new text would be dropped when render()
        // ends the editing and the object count would be 0.
        canvas->editingText()->setText(QStringLiteral("Done"));
        canvas->render({400, 250});
        QVERIFY(!canvas->hasTextFocus());
        QCOMPARE(canvas->drawables().size(), 1);
    }

    void undoRedoOverAMixedSequence() {
        auto canvas = makeCanvas();
        QList<Snapshot> states{snapshot(*canvas)};
        stroke(*canvas, FreeStyleMode::Draw, {{20, 20}, {100, 60}});
        states << snapshot(*canvas);
        ShapeDrawable* rect = shape(*canvas, ShapeType::Rectangle, {150, 50}, {250, 150});
        states << snapshot(*canvas);
        TextDrawable* text = canvas->addText(QStringLiteral("Note"), {300, 200});
        states << snapshot(*canvas);
        const auto from = rect->objectTransform();
        // Changes the object directly and records nothing. commitTransform() makes the step
        // afterwards from the transform saved beforehand, so that one must be read before this
        // line.
        rect->setObjectTransform({{120, 130}, 0.5, 1.5});
        canvas->commitTransform(rect, from);
        states << snapshot(*canvas);
        // Follows the first stroke, which passes through both points, so the eraser meets ink and
        // the step counts.
        stroke(*canvas, FreeStyleMode::Erase, {{20, 20}, {60, 40}});
        states << snapshot(*canvas);
        canvas->selectDrawable(text);
        canvas->removeSelectedDrawable();
        states << snapshot(*canvas);
        QCOMPARE(canvas->drawables(), QList<CanvasObject*>{rect});

        // Seven states are stored with six steps between them. Undo walks back from index 5 to 0
        // and redo forward from 1 to 6, comparing after each step, so a step that restores too
        // much or too little fails where it happens.
        for (int i = states.size() - 2; i >= 0; --i) {
            QVERIFY(canvas->canUndo());
            canvas->undo();
            QCOMPARE(snapshot(*canvas), states[i]);
        }
        QVERIFY(!canvas->canUndo());
        for (int i = 1; i < states.size(); ++i) {
            QVERIFY(canvas->canRedo());
            canvas->redo();
            QCOMPARE(snapshot(*canvas), states[i]);
        }
        QVERIFY(!canvas->canRedo());
    }

    void aNewStepDropsTheRedoBranch() {
        auto canvas = makeCanvas();
        stroke(*canvas, FreeStyleMode::Draw, {{20, 20}, {100, 60}});
        canvas->undo();
        QVERIFY(canvas->canRedo());
        shape(*canvas, ShapeType::Line, {10, 10}, {90, 90});
        QVERIFY(!canvas->canRedo());
        // The undone stroke stays gone: the new line replaces the redo branch and doesn't bring
        // the ink back.
        QCOMPARE(canvas->inkLayer()->strokes().size(), std::size_t(0));
    }

    void untouchedTransformIsNoStep() {
        auto canvas = makeCanvas();
        TextDrawable* text = canvas->addText(QStringLiteral("Still"), {50, 50});
        // The old and the current transform are equal, so no step is added and the undo below
        // takes back the adding of the text itself.
        canvas->commitTransform(text, text->objectTransform());
        canvas->undo();
        QVERIFY(canvas->drawables().isEmpty());
    }

    void removingDeselects() {
        auto canvas = makeCanvas();
        ShapeDrawable* oval = shape(*canvas, ShapeType::Oval, {10, 10}, {80, 80});
        QCOMPARE(canvas->selectedDrawable(), oval);
        canvas->removeSelectedDrawable();
        QVERIFY(!canvas->selectedDrawable());
        QVERIFY(canvas->drawables().isEmpty());
        // Were this call recorded as a step, the single undo below would not bring the oval back.
        canvas->removeSelectedDrawable();  // nothing selected: nothing happens
        canvas->undo();
        QCOMPARE(canvas->drawables().size(), 1);
    }

    void undoOfTheSelectedObjectDeselects() {
        auto canvas = makeCanvas();
        shape(*canvas, ShapeType::Arrow, {10, 10}, {80, 80});
        QVERIFY(canvas->selectedDrawable());
        // Undo takes the arrow off the canvas, and the selection must go with it so that it never
        // refers to an object that is no longer there.
        canvas->undo();
        QVERIFY(!canvas->selectedDrawable());
    }

    void sizeIsFixedOnceSomethingIsDrawn() {
        DrawingCanvas canvas;
        canvas.setCanvasSize({300, 200});
        // An empty canvas may still be resized freely. The text added next fixes the size, which
        // keeps the coordinates of drawn content valid, so the later call with 100 × 100 is
        // ignored.
        canvas.setCanvasSize({600, 400});
        QCOMPARE(canvas.canvasSize(), QSizeF(600, 400));
        canvas.addText(QStringLiteral("pin"), {10, 10});
        canvas.setCanvasSize({100, 100});
        QCOMPARE(canvas.canvasSize(), QSizeF(600, 400));
    }

    void pickingFindsTheTopObject() {
        auto canvas = makeCanvas();
        ShapeDrawable* below = shape(*canvas, ShapeType::Rectangle, {50, 50}, {150, 150}, true);
        ShapeDrawable* above = shape(*canvas, ShapeType::Oval, {80, 80}, {120, 120}, true);
        QCOMPARE(canvas->drawableAt({100, 100}), above);
        // (60, 60) is inside the filled rectangle but outside the oval, which starts at 80, so the
        // search has to go past the top object.
        QCOMPARE(canvas->drawableAt({60, 60}), below);
        QVERIFY(!canvas->drawableAt({300, 200}));
        // An outline is picked near its line, not in its empty middle.
        ShapeDrawable* ring = shape(*canvas, ShapeType::Rectangle, {200, 20}, {380, 200});
        // One unit inside the left edge at x = 200, which the 6-unit pen covers. (290, 110) is the
        // exact centre of the ring and far from every side.
        QCOMPARE(canvas->drawableAt({201, 100}), ring);
        QVERIFY(!canvas->drawableAt({290, 110}));
    }
};

// Generates main() for this test class; the .moc include that follows holds the meta-object code
// its slots are called through.
QTEST_MAIN(DrawingCanvasTest)
#include "drawing_canvas_test.moc"
