#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QDir>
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
#include "platform/canvas/text_drawable.h"
#include "platform/notices.h"

using namespace tandrel;

namespace {

const QColor kScreen = QColor::fromRgb(30, 60, 90);

// A screenshot-sized picture: a flat colour with a lighter frame, so that scaling shows.
QString writeScreenshot(const QString& folder, const QSize& size = {2880, 1800}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kScreen);
    for (int x = 0; x < size.width(); ++x) {
        image.setPixelColor(x, 0, Qt::white);
    }
    const QString path = folder + "/Screenshot-1.png";
    image.save(path);
    return path;
}

QToolButton* button(ImageEditView& view, const char* name) {
    return view.findChild<QToolButton*>(QString::fromLatin1(name));
}

void waitForBackground(ImageEditView& view) {
    QTRY_VERIFY_WITH_TIMEOUT(!view.backgroundImage().isNull(), 10000);
}

void dragOn(QWidget* surface, const QPoint& from, const QPoint& to) {
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(surface, from + (to - from) * i / 8);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
}

}  // namespace

class ImageEditViewTest : public QObject {
    Q_OBJECT
  private slots:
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
        QVERIFY(qAbs(HueSlider::hueOf(QColor::fromRgba(argb)) - hue) < 0.01);
    }

    void startsWithTheEditorSettings() {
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
        QCOMPARE(canvas.shapePaint().color.rgba(), 0xFFF44336u);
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
        QVERIFY(shapeTool->menu());
        QStringList names;
        for (QAction* action : shapeTool->menu()->actions()) {
            names << action->text();
        }
        QCOMPARE(names, (QStringList{"Line", "Arrow", "Double Arrow", "Rectangle", "Oval"}));

        shapeTool->menu()->actions().at(3)->trigger();  // Rectangle
        QCOMPARE(view.canvas()->shapeType(), ShapeType::Rectangle);
        QVERIFY(!shapeTool->menu());
        QCOMPARE(shapeTool->iconName(), QStringLiteral("rectangle"));

        QWidget* surface = view.canvasView()->viewport();
        dragOn(surface, {100, 100}, {300, 250});
        QCOMPARE(view.canvas()->drawables().size(), 1);
        QVERIFY(dynamic_cast<ShapeDrawable*>(view.canvas()->drawables().front()));
        // The shape button offers the menu again.
        QCOMPARE(view.canvas()->shapeType(), ShapeType::None);
        QVERIFY(shapeTool->menu());
        QCOMPARE(shapeTool->toolTip(), QStringLiteral("Add shape"));

        // Pressing a chosen shape puts it away.
        view.selectShape(ShapeType::Oval);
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
            view.addText();
        } else if (state == "shape") {
            view.selectShape(ShapeType::Arrow);
        }
        QCOMPARE(view.settingsPanel()->rowKeys(), keys);
        QCOMPARE(view.settingsPanel()->rowLabels(), labels);
        QCOMPARE(view.settingsPanel()->isVisibleTo(&view), !keys.isEmpty());
    }

    void panelControlsChangeTheCanvas() {
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        waitForBackground(view);
        DrawingCanvas& canvas = *view.canvas();
        EditSettingsPanel& panel = *view.settingsPanel();

        view.toggleFreeStyleDraw();
        auto* width = qobject_cast<QSlider*>(panel.controlOf("freeStyleWidth"));
        QCOMPARE(width->minimum(), 2);
        QCOMPARE(width->maximum(), 25);
        QCOMPARE(width->value(), 5);
        width->setValue(17);
        QCOMPARE(canvas.freeStyleStrokeWidth(), 17.0);
        auto* hue = qobject_cast<HueSlider*>(panel.controlOf("freeStyleColor"));
        QCOMPARE(hue->color().rgba(), 0xFFFF0000u);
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
        QCOMPARE(canvas.editingText()->textStyle().fontSize, 40.0);

        view.selectShape(ShapeType::Rectangle);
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
        QTest::newRow("stroke width") << "freeStyleWidth"
                                      << "Stroke Width" << 6.0 << 20.0;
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
            return key == "freeStyleWidth" ? canvas.freeStyleStrokeWidth()
                                           : HueSlider::hueOf(canvas.freeStyleColor());
        };
        QWidget* control = view.settingsPanel()->controlOf(key);
        QVERIFY(control);
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(control->focusPolicy() & Qt::ClickFocus));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QCOMPARE(accessible->role(), QAccessible::Slider);
        QCOMPARE(accessible->text(QAccessible::Name), label);

        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Right);
        QCOMPARE(qRound(shown()), qRound(afterRight));
        QVERIFY(accessible->valueInterface());
        accessible->valueInterface()->setCurrentValue(setValue);
        QCOMPARE(qRound(shown()), qRound(setValue));
        QCOMPARE(qRound(accessible->valueInterface()->currentValue().toDouble()), qRound(setValue));
    }

    void actionButtonsFollowTheCanvas() {
        QTemporaryDir dir;
        ImageEditView view(writeScreenshot(dir.path(), {400, 300}));
        waitForBackground(view);
        auto enabled = [&](const char* name) {
            return button(view, name)->isEnabled();
        };
        QVERIFY(!enabled("deleteAction"));
        QVERIFY(!enabled("flipAction"));
        QVERIFY(!enabled("redoAction"));
        QVERIFY(!enabled("undoAction"));
        QVERIFY(enabled("checkAction"));

        view.canvas()->addText(QStringLiteral("hello"), {100, 100});
        QVERIFY(enabled("undoAction"));
        view.canvas()->selectDrawable(view.canvas()->drawables().front());
        QVERIFY(enabled("deleteAction"));
        button(view, "deleteAction")->click();
        QVERIFY(view.canvas()->drawables().isEmpty());
        QVERIFY(!enabled("deleteAction"));
        button(view, "undoAction")->click();
        QCOMPARE(view.canvas()->drawables().size(), 1);
        QVERIFY(enabled("redoAction"));
        button(view, "redoAction")->click();
        QVERIFY(view.canvas()->drawables().isEmpty());
        QVERIFY(!enabled("flipAction"));
    }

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
        QVERIFY(qAbs(shown.width() * 1800.0 / shown.height() - 2880) < 2880 * 0.01);
        view.toggleFreeStyleDraw();
        dragOn(canvasView->viewport(), {shown.width() / 10, shown.height() / 2},
               {shown.width() * 9 / 10, shown.height() / 2});
        view.toggleFreeStyleDraw();

        view.renderAndDisplayImage();
        QVERIFY(view.isBusy());
        view.renderAndDisplayImage();  // a second press while saving does nothing
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(!view.isBusy());

        const QString saved = finished.at(0).at(0).toString();
        QCOMPARE(QFileInfo(saved).absolutePath(), QFileInfo(original).absolutePath());
        QVERIFY(QRegularExpression("^Screenshot-\\d{13}\\.png$")
                    .match(QFileInfo(saved).fileName())
                    .hasMatch());
        QVERIFY(!QFile::exists(original));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(saved).fileName()});

        const QImage result(saved);
        QCOMPARE(result.size(), QSize(2880, 1800));
        const QColor red = QColor::fromRgba(0xFFFF0000);
        QCOMPARE(result.pixelColor(1440, 900), red);
        QCOMPARE(result.pixelColor(700, 900), red);
        QCOMPARE(result.pixelColor(2200, 900), red);
        QCOMPARE(result.pixelColor(1440, 700), kScreen);
        QCOMPARE(result.pixelColor(1440, 1100), kScreen);
        QCOMPARE(result.pixelColor(100, 900), kScreen);  // the stroke starts a tenth in
        QCOMPARE(result.pixelColor(1440, 0), QColor(Qt::white));
    }

    void unreadablePictureLeavesNoCanvas_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("not a picture") << QByteArray("this is not a PNG") << true;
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
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);
        QVERIFY(view.backgroundImage().isNull());
        QVERIFY(!view.canvasView()->isVisible());
        button(view, "checkAction")->click();
        QVERIFY(!view.isBusy());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        button(view, "backControl")->click();
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.at(0).at(0).toString().isEmpty());
        QCOMPARE(QFile::exists(path), exists);
    }

    void emptyPathDoesNothing() {
        ImageEditView view(QString{});
        QSignalSpy finished(&view, &ImageEditView::finished);
        view.renderAndDisplayImage();
        QVERIFY(!view.isBusy());
        QCOMPARE(finished.count(), 0);
    }

    void leavingKeepsTheScreenshot() {
        QTemporaryDir dir;
        const QString original = writeScreenshot(dir.path(), {300, 200});
        ImageEditView view(original);
        QSignalSpy finished(&view, &ImageEditView::finished);
        waitForBackground(view);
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
        QVERIFY(QFile::remove(link));
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(QFile::link(blocker.fileName(), link));

        view.canvas()->addText(QStringLiteral("note"), {50, 50});
        view.renderAndDisplayImage();
        QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 20000);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Error"));
        QCOMPARE(notices.at(0).at(2).value<QColor>(), Notices::kRed);
        QVERIFY(!view.isBusy());
        QCOMPARE(finished.count(), 0);
        QFile file(original);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files),
                 QStringList{"Screenshot-1.png"});
    }
};

QTEST_MAIN(ImageEditViewTest)
#include "image_edit_view_test.moc"
