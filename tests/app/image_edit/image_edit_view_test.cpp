/*
 * Drives the screenshot editor through its own buttons, sliders and canvas, and checks what
 * reaches the drawing canvas, the settings panel, the clipboard and the saved file. A typical test
 * writes a PNG into a temporary folder, opens a view on it, waits for the background and only then
 * draws. Loading, copying and saving are waited for by polling or by signal, not taken as done
 * when the call returns. The clipboard and the Notices instance are shared by the whole process,
 * so tests that count notices make their own spy first.
 */
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QClipboard>
#include <QColorSpace>
#include <QDir>
#include <QMimeData>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/modules/main/views/image_edit_view.h"
#include "app/modules/main/widget/image_edit/hue_slider.h"
#include "app/modules/main/widget/image_edit/shape_menu_button.h"
#include "app/modules/main/widget/image_edit/toggle_switch.h"
#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/ink_layer.h"
#include "platform/canvas/shape_drawable.h"
#include "platform/canvas/step_drawable.h"
#include "platform/canvas/text_drawable.h"
#include "platform/notices.h"

using namespace tandrel;

namespace {

// Compared exactly after saving, which works because PNG is lossless.
const QColor kScreen = QColor::fromRgb(30, 60, 90);

// A screenshot-sized picture: a flat colour with a lighter frame, so that scaling shows.
QString writeScreenshot(const QString& folder, const QSize& size = {2880, 1800}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kScreen);
    // Only row 0 turns white. savesAtTheScreenshotSize reads the pixel at (1440, 0) to see that
    // the top edge is still in place after rendering.
    for (int x = 0; x < size.width(); ++x) {
        image.setPixelColor(x, 0, Qt::white);
    }
    const QString path = folder + "/Screenshot-1.png";
    image.save(path);
    return path;
}

// Looks a button up by object name. findChild gives null for an unknown name and most callers use
// the result at once, so renaming a button in the view means renaming it here.
QToolButton* button(ImageEditView& view, const char* name) {
    return view.findChild<QToolButton*>(QString::fromLatin1(name));
}

// Runs the event loop until the picture has arrived, for at most 10 seconds. Anything that depends
// on the picture's size, such as onScreen, has to come after it.
void waitForBackground(ImageEditView& view) {
    QTRY_VERIFY_WITH_TIMEOUT(!view.backgroundImage().isNull(), 10000);
}

void dragOn(QWidget* surface, const QPoint& from, const QPoint& to) {
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i) {
        // Multiplying before dividing makes the eighth move land exactly on the end point. From x
        // = 100 to 300 the moves go to 125, 150 and so on up to 300, so the canvas sees a path and
        // not one jump.
        QTest::mouseMove(surface, from + (to - from) * i / 8);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
}

// A screenshot with a secret: a region of two colours found nowhere else in it.
const QRgb kSecretA = qRgb(13, 207, 99);
const QRgb kSecretB = qRgb(201, 19, 157);

QString writeSecretScreenshot(const QString& folder, const QRect& secret) {
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(kScreen);
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops.
    for (int y = secret.top(); y <= secret.bottom(); ++y) {
        for (int x = secret.left(); x <= secret.right(); ++x) {
            // Runs of three pixels alternate and swap on each row. At (200, 120) the sum is 66 +
            // 120 = 186, even, so kSecretB; at (201, 120) it is 187, so kSecretA.
            image.setPixel(x, y, (x / 3 + y) % 2 ? kSecretA : kSecretB);
        }
    }
    const QString path = folder + "/Screenshot-1.png";
    image.save(path);
    return path;
}

// Looks for an exact match of either colour, so one untouched pixel is enough, while a pixel
// averaged with its neighbours does not count. Converting to RGB32 first makes each pixel opaque,
// as the qRgb constants are.
bool holdsSecret(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb value = image.pixel(x, y);
            if (value == kSecretA || value == kSecretB) {
                return true;
            }
        }
    }
    return false;
}

// The pixels alone: a decoded PNG carries a colour space that a rendered picture has not.
QImage pixelsOf(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    // Only drops the tag; the pixel values are not converted.
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

// A point of the picture where the canvas view shows it.
QPoint onScreen(ImageEditView& view, const QPoint& picturePoint) {
    // Goes in two steps, from picture pixels to canvas units by proportion, then from canvas units
    // to the viewport. With a canvas 320 wide and a picture 640 wide, x = 200 becomes 100. A
    // picture not yet loaded has width 0 and would divide by zero.
    const QSizeF canvas = view.canvas()->canvasSize();
    const QSize picture = view.backgroundImage().size();
    const QPointF unit(picturePoint.x() * canvas.width() / picture.width(),
                       picturePoint.y() * canvas.height() / picture.height());
    return view.canvasView()->toViewport(unit).toPoint();
}

}  // namespace

class ImageEditViewTest : public QObject {
    Q_OBJECT
  private slots:
    // The six corners of the hue circle, 60 degrees apart, where each channel is either full or
    // zero.
    void hueGivesPureColours_data() {
        QTest::addColumn<double>("hue");
        QTest::addColumn<uint>("argb");
        QTest::newRow("0") << 0.0 << 0xFFFF0000u;
        QTest::newRow("60") << 60.0 << 0xFFFFFF00u;
        QTest::newRow("120") << 120.0 << 0xFF00FF00u;
        QTest::newRow("180") << 180.0 << 0xFF00FFFFu;
        QTest::newRow("240") << 240.0 << 0xFF0000FFu;
        QTest::newRow("300") << 300.0 << 0xFFFF00FFu;
    }
    void hueGivesPureColours() {
        QFETCH(double, hue);
        QFETCH(uint, argb);
        QCOMPARE(HueSlider::colorAt(hue).rgba(), argb);
        // Checks the way back as well, from colour to hue. The tolerance is there because the hue
        // is a floating-point value.
        QVERIFY(qAbs(HueSlider::hueOf(QColor::fromRgba(argb)) - hue) < 0.01);
    }

    void startsWithTheEditorSettings() {
        // The braces matter: with QString() this line would declare a function. An empty path
        // gives an editor without a picture, and its defaults must be in place all the same.
        ImageEditView view(QString{});
        const DrawingCanvas& canvas = *view.canvas();
        QCOMPARE(canvas.textStyle().color.rgba(), 0xFFFF0000u);
        QCOMPARE(canvas.textStyle().fontSize, 18.0);
        QCOMPARE(canvas.textStyle().weight, 700);
        QCOMPARE(canvas.freeStyleMode(), FreeStyleMode::None);
        QCOMPARE(canvas.freeStyleColor().rgba(), 0xFFFF0000u);
        QCOMPARE(canvas.freeStyleStrokeWidth(), 5.0);
        QCOMPARE(canvas.shapeType(), ShapeType::None);
        QCOMPARE(canvas.shapePaint(), ImageEditView::kDefaultShapePaint);
        // The shape's default red is not the red of text and pen, which is 0xFFFF0000.
        QCOMPARE(canvas.shapePaint().color.rgba(), 0xFFF44336u);
        // drawOnce is what oneShapePerSelection relies on: after one shape the type falls back to
        // None.
        QVERIFY(canvas.settings().shapes.drawOnce);
        QCOMPARE(canvas.settings().zoom.minScale, 1.0);
        QCOMPARE(canvas.settings().zoom.maxScale, 5.0);
        QVERIFY(canvas.drawables().isEmpty());
    }

    void toolToggles() {
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        waitForBackground(view);
        DrawingCanvas& canvas = *view.canvas();
        button(view, "freeHandTool")->click();
        QCOMPARE(canvas.freeStyleMode(), FreeStyleMode::Draw);
        QVERIFY(button(view, "freeHandTool")->isChecked());
        button(view, "eraserTool")->click();  // straight from drawing to erasing
        QCOMPARE(canvas.freeStyleMode(), FreeStyleMode::Erase);
        QVERIFY(!button(view, "freeHandTool")->isChecked());
        QVERIFY(button(view, "eraserTool")->isChecked());
        button(view, "eraserTool")->click();  // and off again
        QCOMPARE(canvas.freeStyleMode(), FreeStyleMode::None);
        QVERIFY(!button(view, "eraserTool")->isChecked());

        button(view, "freeHandTool")->click();
        button(view, "textTool")->click();  // a text while drawing puts the pen away
        QCOMPARE(canvas.freeStyleMode(), FreeStyleMode::None);
        QVERIFY(canvas.hasTextFocus());
        QVERIFY(button(view, "textTool")->isChecked());
        // The exclusion works in both directions: text put the pen away above, and the pen now
        // ends the text editing.
        button(view, "freeHandTool")->click();
        QVERIFY(!canvas.hasTextFocus());
    }

    void oneShapePerSelection() {
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {800, 500}));
        view.resize(900, 700);
        view.show();
        waitForBackground(view);
        auto* shapeTool = view.findChild<ShapeMenuButton*>(QStringLiteral("shapeTool"));
        QCOMPARE(shapeTool->toolTip(), QStringLiteral("Add shape"));
        // The button carries a menu only while no shape is chosen. With a shape chosen the menu is
        // gone, so that a plain click can put the shape away.
        QVERIFY(shapeTool->menu());
        QStringList names;
        for (QAction* action : shapeTool->menu()->actions()) {
            names << action->text();
        }
        QCOMPARE(names, (QStringList{"Line", "Arrow", "Double Arrow", "Rectangle", "Oval"}));

        // Picked by position, which the comparison of names just above has pinned down.
        shapeTool->menu()->actions().at(3)->trigger();  // Rectangle
        QCOMPARE(view.canvas()->shapeType(), ShapeType::Rectangle);
        QVERIFY(!shapeTool->menu());
        QCOMPARE(shapeTool->iconName(), QStringLiteral("rectangle"));

        QWidget* surface = view.canvasView()->viewport();
        // A single drag has to give exactly one shape, and its end resets the tool.
        dragOn(surface, {100, 100}, {300, 250});
        QCOMPARE(view.canvas()->drawables().size(), 1);
        QVERIFY(dynamic_cast<ShapeDrawable*>(view.canvas()->drawables().front()));
        // The shape button offers the menu again.
        QCOMPARE(view.canvas()->shapeType(), ShapeType::None);
        QVERIFY(shapeTool->menu());
        QCOMPARE(shapeTool->toolTip(), QStringLiteral("Add shape"));

        // Pressing a chosen shape puts it away.
        view.selectShape(ShapeType::Oval);
        // With Oval chosen there is no menu to open, so the click reaches the button itself.
        shapeTool->click();
        QCOMPARE(view.canvas()->shapeType(), ShapeType::None);
    }

    void panelRowsFollowTheState_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("nothing") << "none" << QStringList{} << QStringList{};
        QTest::newRow("drawing") << "draw" << QStringList{"freeStyleWidth", "freeStyleColor"}
                                 << QStringList{"Stroke Width", "Color"};
        // Erasing shares the width row with drawing but has no colour to offer.
        QTest::newRow("erasing") << "erase" << QStringList{"freeStyleWidth"}
                                 << QStringList{"Stroke Width"};
        QTest::newRow("text") << "text" << QStringList{"fontSize", "textColor"}
                              << QStringList{"Font Size", "Color"};
        QTest::newRow("shape") << "shape" << QStringList{"shapeWidth", "shapeColor", "shapeFill"}
                               << QStringList{"Stroke Width", "Color", "Fill shape"};
    }
    void panelRowsFollowTheState() {
        QFETCH(QString, state);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, labels);
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        waitForBackground(view);
        if (state == "draw") {
            view.toggleFreeStyleDraw();
        } else if (state == "erase") {
            view.toggleFreeStyleErase();
        } else if (state == "text") {
            // addText also starts editing, which is what brings up the text rows.
            view.addText();
        } else if (state == "shape") {
            view.selectShape(ShapeType::Arrow);
        }
        QCOMPARE(view.settingsPanel()->rowKeys(), keys);
        QCOMPARE(view.settingsPanel()->rowLabels(), labels);
        // The view is never shown here, so isVisible() would be false in each row. isVisibleTo
        // asks whether the panel would show if the view did, which must be false when it has no
        // rows.
        QCOMPARE(view.settingsPanel()->isVisibleTo(&view), !keys.isEmpty());
    }

    void panelControlsChangeTheCanvas() {
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        waitForBackground(view);
        DrawingCanvas& canvas = *view.canvas();
        EditSettingsPanel& panel = *view.settingsPanel();

        // The rows depend on the state, so each control is fetched after its tool was switched on,
        // and not kept across a change of tool.
        view.toggleFreeStyleDraw();
        auto* width = qobject_cast<QSlider*>(panel.controlOf("freeStyleWidth"));
        QCOMPARE(width->minimum(), 2);
        QCOMPARE(width->maximum(), 25);
        QCOMPARE(width->value(), 5);
        width->setValue(17);
        QCOMPARE(canvas.freeStyleStrokeWidth(), 17.0);
        auto* hue = qobject_cast<HueSlider*>(panel.controlOf("freeStyleColor"));
        QCOMPARE(hue->color().rgba(), 0xFFFF0000u);
        // A click in the middle of the bar should give a hue near 180. The band from 150 to 210
        // checked below leaves room for the bar's geometry, while the canvas colour must match the
        // slider's value exactly.
        QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(hue->width() / 2, hue->height() / 2));
        QCOMPARE(canvas.freeStyleColor(), HueSlider::colorAt(hue->value()));
        QVERIFY(hue->value() > 150 && hue->value() < 210);

        view.addText();
        auto* size = qobject_cast<QSlider*>(panel.controlOf("fontSize"));
        QCOMPARE(size->minimum(), 8);
        QCOMPARE(size->maximum(), 96);
        QCOMPARE(size->value(), 18);
        size->setValue(40);
        QCOMPARE(canvas.textStyle().fontSize, 40.0);
        // The new size must reach both the style for later texts and the text being edited now.
        QCOMPARE(canvas.editingText()->textStyle().fontSize, 40.0);

        view.selectShape(ShapeType::Rectangle);
        // A copy taken before the changes, to compare the untouched colour with afterwards.
        const ShapePaint before = canvas.shapePaint();
        qobject_cast<ToggleSwitch*>(panel.controlOf("shapeFill"))->click();
        QVERIFY(canvas.shapePaint().filled);
        qobject_cast<QSlider*>(panel.controlOf("shapeWidth"))->setValue(12);
        // Only the changed property is replaced.
        QCOMPARE(canvas.shapePaint().strokeWidth, 12.0);
        QCOMPARE(canvas.shapePaint().color, before.color);
        QVERIFY(canvas.shapePaint().filled);
    }

    // The panel's sliders are named after their row, reached by Tab (not by a click, which
    // would take the focus from a text being typed), moved by the arrow keys and set through
    // their accessible value.
    void panelSlidersWorkFromTheKeyboardAndTheBus_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("afterRight");
        QTest::addColumn<double>("setValue");
        // The pen starts at width 5, so one press of Right gives 6.
        QTest::newRow("stroke width") << "freeStyleWidth"
                                      << "Stroke Width" << 6.0 << 20.0;
        // Hue starts at 0, red, and one press moves it by 5 degrees, not by 1.
        QTest::newRow("colour") << "freeStyleColor"
                                << "Color" << 5.0 << 120.0;
    }
    void panelSlidersWorkFromTheKeyboardAndTheBus() {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(double, afterRight);
        QFETCH(double, setValue);
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        view.show();
        waitForBackground(view);
        DrawingCanvas& canvas = *view.canvas();
        view.toggleFreeStyleDraw();
        // What the row sets on the canvas, in the slider's own unit.
        auto shown = [&] {
            // Read from the canvas and not from the slider, so a control that moves without
            // passing its value on fails. The hue has to be worked out again from the colour.
            return key == "freeStyleWidth" ? canvas.freeStyleStrokeWidth()
                                           : HueSlider::hueOf(canvas.freeStyleColor());
        };
        QWidget* control = view.settingsPanel()->controlOf(key);
        QVERIFY(control);
        // Focus by Tab but not by click: both halves are needed for a text being typed to keep the
        // focus while a slider is dragged.
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(control->focusPolicy() & Qt::ClickFocus));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QCOMPARE(accessible->role(), QAccessible::Slider);
        QCOMPARE(accessible->text(QAccessible::Name), label);

        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Right);
        // Both sides are rounded because a hue that went through a colour and back need not be a
        // whole number.
        QCOMPARE(qRound(shown()), qRound(afterRight));
        QVERIFY(accessible->valueInterface());
        // This is the way an assistive tool sets a slider. The value must arrive on the canvas and
        // also be read back through the same interface.
        accessible->valueInterface()->setCurrentValue(setValue);
        QCOMPARE(qRound(shown()), qRound(setValue));
        QCOMPARE(qRound(accessible->valueInterface()->currentValue().toDouble()), qRound(setValue));
    }

    void actionButtonsFollowTheCanvas() {
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        waitForBackground(view);
        // Asks for the button anew on each call, so the answer follows the canvas at that moment.
        auto enabled = [&](const char* name) {
            return button(view, name)->isEnabled();
        };
        QVERIFY(!enabled("deleteAction"));
        QVERIFY(!enabled("flipAction"));
        QVERIFY(!enabled("redoAction"));
        QVERIFY(!enabled("undoAction"));
        // Saving is offered as soon as the picture is there, even with nothing drawn.
        QVERIFY(enabled("checkAction"));

        view.canvas()->addText(QStringLiteral("hello"), {100, 100});
        QVERIFY(enabled("undoAction"));
        // The test selects the text itself, since deleting acts on the selected drawable.
        view.canvas()->selectDrawable(view.canvas()->drawables().front());
        QVERIFY(enabled("deleteAction"));
        button(view, "deleteAction")->click();
        QVERIFY(view.canvas()->drawables().isEmpty());
        // The deleted text takes the selection with it, so there is nothing left to delete.
        QVERIFY(!enabled("deleteAction"));
        // Deleting is a step of its own in the history: undo brings the text back, and redo
        // deletes it again instead of adding a text.
        button(view, "undoAction")->click();
        QCOMPARE(view.canvas()->drawables().size(), 1);
        QVERIFY(enabled("redoAction"));
        button(view, "redoAction")->click();
        QVERIFY(view.canvas()->drawables().isEmpty());
        QVERIFY(!enabled("flipAction"));
    }

    // The window's size decides only how large the canvas is shown. The saved file must measure
    // 2880 by 1800 in each row.
    void savesAtTheScreenshotSize_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide window") << QSize(1280, 800);
        QTest::newRow("small window") << QSize(640, 480);
        QTest::newRow("tall window") << QSize(700, 1000);
    }
    void savesAtTheScreenshotSize() {
        QFETCH(QSize, window);
        QTemporaryDir dir;
        const QString original = writeScreenshot(dir.path());
        ImageEditView view(original);
        QSignalSpy finished(&view, &ImageEditView::finished);
        view.resize(window);
        view.show();
        waitForBackground(view);

        // A stroke across the middle of the canvas as shown.
        CanvasView* canvasView = view.canvasView();
        const QSize shown = canvasView->size();
        // The canvas must keep the picture's proportions in any window. A canvas of 800 by 500
        // gives 800 * 1800 / 500 = 2880 exactly; the one percent, about 29 pixels, allows for
        // rounding to whole pixels.
        QVERIFY(qAbs(shown.width() * 1800.0 / shown.height() - 2880) < 2880 * 0.01);
        view.toggleFreeStyleDraw();
        // The stroke runs at half height from a tenth to nine tenths of the width. In the saved
        // picture that is y = 900, from x = 288 to x = 2592, on which the samples below rest.
        dragOn(canvasView->viewport(), {shown.width() / 10, shown.height() / 2},
               {shown.width() * 9 / 10, shown.height() / 2});
        view.toggleFreeStyleDraw();

        view.renderAndDisplayImage();
        // Must hold as soon as the call returns, since this state is what makes the second call do
        // nothing.
        QVERIFY(view.isBusy());
        view.renderAndDisplayImage();  // a second press while saving does nothing
        // Exactly one signal for two calls shows that only one save ran.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(!view.isBusy());

        const QString saved = finished.at(0).at(0).toString();
        QCOMPARE(QFileInfo(saved).absolutePath(), QFileInfo(original).absolutePath());
        QVERIFY(QRegularExpression("^Screenshot-\\d{13}\\.png$")
                    .match(QFileInfo(saved).fileName())
                    .hasMatch());
        // The result takes the screenshot's place: a new name in the same folder, the original
        // removed, and nothing else left there.
        QVERIFY(!QFile::exists(original));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(saved).fileName()});

        const QImage result(saved);
        QCOMPARE(result.size(), QSize(2880, 1800));
        const QColor red = QColor::fromRgba(0xFFFF0000);
        // The samples at 1440, 700 and 2200 all lie between 288 and 2592, so a stroke scaled or
        // shifted wrongly would miss at least one of them.
        QCOMPARE(result.pixelColor(1440, 900), red);
        QCOMPARE(result.pixelColor(700, 900), red);
        QCOMPARE(result.pixelColor(2200, 900), red);
        // Two hundred pixels above and below the line the screen colour must be back, which bounds
        // the width of the scaled stroke.
        QCOMPARE(result.pixelColor(1440, 700), kScreen);
        QCOMPARE(result.pixelColor(1440, 1100), kScreen);
        QCOMPARE(result.pixelColor(100, 900), kScreen);  // the stroke starts a tenth in
        QCOMPARE(result.pixelColor(1440, 0), QColor(Qt::white));
    }

    void unreadablePictureLeavesNoCanvas_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("not a picture") << QByteArray("this is not a PNG") << true;
        // The length is passed because the bytes contain zeros; without it the array would end at
        // the first one.
        QTest::newRow("truncated PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true;
        QTest::newRow("missing file") << QByteArray() << false;
    }
    void unreadablePictureLeavesNoCanvas() {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.png");
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ImageEditView view(path);
        QSignalSpy loaded(&view, &ImageEditView::backgroundLoaded);
        QSignalSpy finished(&view, &ImageEditView::finished);
        view.resize(800, 600);
        view.show();
        // Failure is waited for by signal, because backgroundImage() stays null and
        // waitForBackground would only time out.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);
        QVERIFY(view.backgroundImage().isNull());
        QVERIFY(!view.canvasView()->isVisible());
        button(view, "checkAction")->click();
        QVERIFY(!view.isBusy());
        // Gives a save started by mistake time to show itself before the count is taken.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        button(view, "backControl")->click();
        // Leaving still works without a picture. It reports an empty path, meaning that nothing
        // was saved.
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.at(0).at(0).toString().isEmpty());
        // The file is neither removed nor, in the "missing file" row, created.
        QCOMPARE(QFile::exists(path), exists);
    }

    void emptyPathDoesNothing() {
        ImageEditView view(QString{});
        QSignalSpy finished(&view, &ImageEditView::finished);
        view.renderAndDisplayImage();
        // Checked without waiting: with no picture the call must not even become busy.
        QVERIFY(!view.isBusy());
        QCOMPARE(finished.count(), 0);
    }

    void leavingKeepsTheScreenshot() {
        QTemporaryDir dir;
        const QString original = writeScreenshot(dir.path(), {300, 200});
        ImageEditView view(original);
        QSignalSpy finished(&view, &ImageEditView::finished);
        waitForBackground(view);
        // An unsaved change, so that leaving has something to discard. The one finished signal
        // with an empty path, and the folder's unchanged content, show that no save took place.
        view.canvas()->addText(QStringLiteral("draft"), {50, 50});
        button(view, "backControl")->click();
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.at(0).at(0).toString().isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Screenshot-1.png"});
    }

    void failedWriteIsToldAndKeepsTheScreenshot() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        const QString original = writeScreenshot(dir.filePath("real"), {300, 200});
        // The file's bytes, kept to prove later that the failed save did not rewrite the original.
        const QByteArray before = [&] {
            QFile file(original);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        // The editor reaches the screenshot through a link to its folder; once the picture is
        // loaded the link points at a plain file, so the new file cannot be written there.
        const QString link = dir.filePath("shots");
        QVERIFY(QFile::link(dir.filePath("real"), link));
        ImageEditView view(link + "/Screenshot-1.png");
        QSignalSpy finished(&view, &ImageEditView::finished);
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        waitForBackground(view);
        // Only after the wait above: with the link gone earlier, the picture itself could not be
        // loaded and the save would never be tried.
        QVERIFY(QFile::remove(link));
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A path that runs through a plain file cannot be opened for writing by anyone. A
        // read-only folder would not stop a test run as root.
        QVERIFY(QFile::link(blocker.fileName(), link));

        view.canvas()->addText(QStringLiteral("note"), {50, 50});
        view.renderAndDisplayImage();
        QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 20000);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Error"));
        // Argument 0 is the title and argument 2 the colour of the notice.
        QCOMPARE(notices.at(0).at(2).value<QColor>(), Notices::kRed);
        QVERIFY(!view.isBusy());
        // No finished signal after a failed write, and the editor is no longer busy, so the member
        // can try again.
        QCOMPARE(finished.count(), 0);
        // Read through the real folder, since the link no longer leads there.
        QFile file(original);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files),
                 QStringList{"Screenshot-1.png"});
    }

    // The mark tools are checkable: they act on their state, however it changes.
    void markToolsFollowTheirButtons_data() {
        QTest::addColumn<QString>("name");
        // The tool travels as an int, so MarkTool needs no meta-type declaration.
        QTest::addColumn<int>("tool");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("highlighter") << "highlightTool" << int(MarkTool::Highlight)
                                     << QStringList{"markColor"};
        QTest::newRow("box") << "redactBoxTool" << int(MarkTool::RedactBox)
                             << QStringList{"markColor"};
        QTest::newRow("pixelate") << "pixelateTool" << int(MarkTool::Pixelate)
                                  << QStringList{"blockSize"};
        QTest::newRow("steps") << "stepTool" << int(MarkTool::Step)
                               << QStringList{"markSize", "markColor"};
    }
    void markToolsFollowTheirButtons() {
        QFETCH(QString, name);
        QFETCH(int, tool);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        view.resize(900, 600);
        view.show();
        waitForBackground(view);
        QToolButton* mark = view.findChild<QToolButton*>(name);
        QVERIFY(mark);
        QVERIFY(mark->isCheckable());
        QVERIFY(!mark->accessibleName().isEmpty());

        button(view, "freeHandTool")->click();
        // setChecked emits toggled but not clicked, so this passes only if the tool follows its
        // checked state. The click on the pen before it gives the mark tool something to put away.
        mark->setChecked(true);
        QCOMPARE(int(view.canvas()->markTool()), tool);
        QCOMPARE(view.canvas()->freeStyleMode(), FreeStyleMode::None);
        QVERIFY(!button(view, "freeHandTool")->isChecked());
        QCOMPARE(view.settingsPanel()->rowKeys(), rows);

        // Another tool takes over and unchecks this one; Esc on the canvas puts it away.
        button(view, "eraserTool")->click();
        QVERIFY(!mark->isChecked());
        QCOMPARE(view.canvas()->markTool(), MarkTool::None);
        mark->click();
        QVERIFY(mark->isChecked());
        // Changed from the canvas side this time: the button must follow the canvas, as the canvas
        // followed the button above.
        QTest::keyClick(view.canvasView(), Qt::Key_Escape);
        QCOMPARE(view.canvas()->markTool(), MarkTool::None);
        QVERIFY(!mark->isChecked());
    }

    void stepsArePlacedByClicksAndUndone() {
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        view.resize(900, 600);
        view.show();
        waitForBackground(view);
        // One click on the tool serves for all three marks. Unlike a shape, a step does not put
        // its tool away once placed.
        button(view, "stepTool")->click();
        QWidget* surface = view.canvasView()->viewport();
        for (const QPoint& point : {QPoint(40, 40), QPoint(120, 60), QPoint(200, 80)}) {
            QTest::mouseClick(surface, Qt::LeftButton, {}, point);
        }
        QList<int> numbers;
        for (StepDrawable* step : view.canvas()->steps()) {
            numbers << step->number();
        }
        // Numbered from 1 in the order of the clicks.
        QCOMPARE(numbers, QList<int>({1, 2, 3}));
        QVERIFY(button(view, "undoAction")->isEnabled());
        // Each step is undone on its own, so the count goes from 3 to 2 and back to 3.
        button(view, "undoAction")->click();
        QCOMPARE(view.canvas()->steps().size(), 2);
        button(view, "redoAction")->click();
        QCOMPARE(view.canvas()->steps().size(), 3);
    }

    // The saved file keeps nothing of what was redacted, and no other file is left beside it.
    void redactedSaveKeepsNoSecret_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("pixelate") << "pixelateTool";
        QTest::newRow("box") << "redactBoxTool";
    }
    void redactedSaveKeepsNoSecret() {
        QFETCH(QString, tool);
        QTemporaryDir dir;
        const QRect secret(200, 120, 160, 90);
        const QString original = writeSecretScreenshot(dir.path(), secret);
        ImageEditView view(original);
        QSignalSpy finished(&view, &ImageEditView::finished);
        view.resize(1000, 700);
        view.show();
        waitForBackground(view);
        // Proves that the search finds the secret while it is there. Without this, the negative
        // checks below would mean nothing.
        QVERIFY(holdsSecret(view.backgroundImage()));

        view.findChild<QToolButton*>(tool)->click();
        // The drag goes 12 picture pixels beyond the secret on each side, from (188, 108) to (371,
        // 221). That absorbs the rounding to whole viewport pixels, which could otherwise leave an
        // edge of the secret uncovered.
        dragOn(view.canvasView()->viewport(), onScreen(view, secret.topLeft() - QPoint(12, 12)),
               onScreen(view, secret.bottomRight() + QPoint(12, 12)));
        // The drawable must already hide the region in the rendered picture, from which the checks
        // then go on to the clipboard and the file.
        QVERIFY(!holdsSecret(view.renderPicture()));
        // What the member copies is what will be saved.
        view.copyPicture();
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
        QImage copied;
        QVERIFY(copied.loadFromData(QGuiApplication::clipboard()->mimeData()->data("image/png")));
        QVERIFY(!holdsSecret(copied));
        // A link to the screenshot would hand over the unredacted picture along with the redacted
        // one.
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasUrls());  // the file holds it

        view.renderAndDisplayImage();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        const QString saved = finished.at(0).at(0).toString();
        // The original still held the secret, so its removal is part of the redaction.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(saved).fileName()});
        const QImage result(saved);
        QCOMPARE(result.size(), QSize(640, 400));
        QVERIFY(!holdsSecret(result));
        // A point far outside the dragged area, to show that the rest of the picture is kept.
        QCOMPARE(result.pixelColor(20, 20), kScreen);
    }

    void copyGivesThePictureAsDrawnWithoutTheFile() {
        QTemporaryDir dir;
        const QString original = writeScreenshot(dir.path(), {400, 300});
        ImageEditView view(original);
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        QSignalSpy copied(&view, &ImageEditView::copied);
        view.resize(900, 600);
        view.show();
        // Waits for the window to be active, so that the key press below meets a window with the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        waitForBackground(view);
        view.canvas()->addText(QStringLiteral("note"), {50, 50});
        // Cleared so that a picture left by an earlier test cannot pass for this copy.
        QGuiApplication::clipboard()->clear();

        // Ctrl+C on the editor, as the member presses it.
        QTest::keyClick(view.canvasView(), Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(copied.count(), 1);
        QVERIFY(copied.at(0).at(0).toBool());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat("image/png"));
        QImage pasted;
        QVERIFY(pasted.loadFromData(data->data("image/png"), "PNG"));
        // Both pictures go through pixelsOf, so that only their pixels are compared. The next
        // check, against the plain background, shows that the text really is in the copy.
        QCOMPARE(pixelsOf(pasted), pixelsOf(view.renderPicture()));
        QVERIFY(pixelsOf(pasted) != pixelsOf(view.backgroundImage()));
        QVERIFY(!data->hasUrls());
        // The last notice is taken, not the first, because the spy has been listening since before
        // the picture was loaded.
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("Copied"));

        // The button does the same.
        QToolButton* copy = button(view, "copyAction");
        QCOMPARE(copy->accessibleName(), QStringLiteral("Copy"));
        copy->click();
        // The spy keeps counting from the key press, so the button's copy makes it 2.
        QTRY_COMPARE(copied.count(), 2);
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasUrls());
    }
};

// The macro creates a QApplication, which the widgets need, and runs the private slots as tests.
// The .moc file is included after it because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(ImageEditViewTest)
#include "image_edit_view_test.moc"
