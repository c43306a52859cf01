// The on-recording overlay: the countdown, the bar and its tools, the pass-through and focus
// states with the window's real X input shape, and the window shape that lets the desktop show
// (and be recorded) between the drawings where no compositing manager runs.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "app/core/values/app_constanst.h"
#include "app/data/data_layer.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/widget/image_edit/edit_settings_panel.h"
#include "app/modules/main/widget/image_edit/edit_tool_button.h"
#include "app/modules/on_recording/bindings/on_recording_binding.h"
#include "app/modules/on_recording/views/on_recording_view.h"
#include "app_session.h"
#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/ink_layer.h"
#include "platform/canvas/text_drawable.h"
#include "platform/router.h"
#include "platform/window/window_manager.h"
#include "recording_window.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::RecordingWindow;

namespace {

// An origin on the loopback interface, so requests sent to it stay on this machine.
const QString kClosedOrigin = QStringLiteral("http://127.0.0.1:9");

// As assistive technology does it; the button answers a moment later.
void press(QAbstractButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    // The spy has to exist before the action, as the click may come at any time after it.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // wait() counts only signals that arrive after it is called, so a click that has already
    // happened is looked for first; otherwise the wait would run out for nothing.
    QVERIFY(!clicked.isEmpty() || clicked.wait(2000));
}

// The overlay opened over a blank page, as the recording tab opens it.
class Overlay {
  public:
    Overlay() : session(kClosedOrigin) {
        // Set before the overlay opens; the cases compare the size of the window with this value.
        AppConstanst::size = QGuiApplication::primaryScreen()->availableSize();
        Router& router = Router::instance();
        // The router is a single instance shared by the cases, so routes and pages of an earlier
        // one are cleared first.
        router.reset();
        // A bare widget serves as the page beneath, which gives the overlay a route to return to
        // without building the main page.
        router.setRoutes({{"/base", [](const QVariant&) { return new QWidget; }, {}},
                          {"/on-recording", [](const QVariant&) { return new OnRecordingView; },
                           [] { OnRecordingBinding::dependencies(); }}});
        router.offAllNamed("/base");
        window.resize(450, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The callback keeps the value the overlay closes with. It holds a pointer to this object,
        // so an Overlay must stay where it was built.
        router.toNamed("/on-recording", {}, [this](const QVariant& value) { result = value; });
        view = qobject_cast<OnRecordingView*>(router.currentPage());
        recorder = findController<RecorderController>();
    }
    // The body runs before the members are destroyed, so the pages go while the window, the
    // controller and the result written by the callback still exist.
    ~Overlay() { Router::instance().reset(); }

    // What the end of the countdown does, without its three seconds.
    void skipCountdown() {
        recorder->setIsRecording(true);
        WindowManager::instance().setFullTransparency(true);
        // Lets the posted layout and visibility changes happen before a case reads the widgets.
        QCoreApplication::processEvents();
    }

    QPoint onCanvas(const QPoint& windowPos) const {
        // mapFrom needs the window to be an ancestor of the viewport, so this holds only while the
        // overlay is the page shown in it.
        return view->canvasView()->viewport()->mapFrom(&window, windowPos);
    }

    void stroke(const QPoint& from, const QPoint& to) {
        QWidget* surface = view->canvasView()->viewport();
        QTest::mousePress(surface, Qt::LeftButton, {}, onCanvas(from));
        // Ten moves, the last one exactly at the end point: from (200, 300) to (400, 320) they go
        // in steps of (20, 2), beginning with (220, 302). The events are handed to the viewport
        // directly and do not pass through the X server, so the window's input shape has no say in
        // them.
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(surface, onCanvas(from + (to - from) * i / 10));
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, onCanvas(to));
    }

    // Declared first, so the session is built before the window and destroyed after it.
    AppSession session;
    RecordingWindow window;
    // Not owned. It is null if the page on top is not the overlay, and must not be used once the
    // overlay has closed.
    OnRecordingView* view = nullptr;
    std::shared_ptr<RecorderController> recorder;
    QVariant result;
};

}  // namespace

class OnRecordingViewTest : public QObject {
    Q_OBJECT

  private slots:
    void countsDownThenShowsTheBar() {
        Overlay overlay;
        QVERIFY(overlay.view);
        OnRecordingView* view = overlay.view;
        // The countdown has begun before the slot below is connected, so its first number is read
        // here; no later signal would bring it.
        QStringList shown{view->countdownLabel()->text()};
        connect(overlay.recorder.get(), &RecorderController::recordingChanged, view, [&] {
            // The signal also reports the start of the recording itself, when the label no longer
            // counts.
            if (!overlay.recorder->isRecording() && view->countdownLabel()->isVisible()) {
                shown << view->countdownLabel()->text();
            }
            // No tool while counting down.
            QVERIFY(overlay.recorder->isRecording() || !view->stopButton()->isVisibleTo(view));
        });
        QTRY_VERIFY_WITH_TIMEOUT(overlay.recorder->isRecording(), 5000);
        // The signal can come more than once for one number, so 3, 3, 2, 1 is reduced to 3, 2, 1
        // before comparing.
        shown.removeDuplicates();
        QCOMPARE(shown.mid(0, 3), QStringList({"3", "2", "1"}));

        QVERIFY(!view->countdownLabel()->isVisible());
        QVERIFY(view->stopButton()->isVisible());
        // Read right after the start, before the first second has passed; the check for 00 : 01 at
        // the end shows that the clock really runs.
        QCOMPARE(view->timeLabel()->text(), QString("00 : 00"));
        // The window covers the usable screen from its top-left corner, see-through.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The window is resized by way of the X server, so the new size may arrive a little later.
        QTRY_COMPARE(overlay.window.size(), AppConstanst::size);
        QCOMPARE(overlay.window.pos(), area.topLeft());
        QVERIFY(WindowManager::instance().isFullyTransparent());
        QVERIFY(WindowManager::instance().isFullScreen());
        QTRY_COMPARE(view->timeLabel()->text(), QString("00 : 01"));
    }

    // Two separate effects: passThrough puts the tools away, mouseIgnored lets clicks fall to the
    // desktop. Losing the focus causes only the first, the cursor tool causes both, and gaining
    // the focus ends both. Losing the focus after choosing the cursor tool changes nothing.
    void followsTheFocusAndCursorStates_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("passThrough");
        QTest::addColumn<bool>("mouseIgnored");

        QTest::newRow("drawing") << QStringList{} << false << false;
        QTest::newRow("cursor tool") << QStringList{"cursor"} << true << true;
        QTest::newRow("focus lost") << QStringList{"blur"} << true << false;
        QTest::newRow("cursor, focus gained") << QStringList{"cursor", "focus"} << false << false;
        QTest::newRow("focus lost, then gained") << QStringList{"blur", "focus"} << false << false;
        QTest::newRow("cursor, focus lost") << QStringList{"cursor", "blur"} << true << true;
        // The cursor tool is already hidden when it is pressed here; that works because press()
        // uses the accessible action and needs no visible spot to click.
        QTest::newRow("focus lost, cursor") << QStringList{"blur", "cursor"} << true << true;
    }
    void followsTheFocusAndCursorStates() {
        QFETCH(QStringList, events);
        QFETCH(bool, passThrough);
        QFETCH(bool, mouseIgnored);
        Overlay overlay;
        overlay.skipCountdown();
        OnRecordingView* view = overlay.view;
        // The input shape must hold something at the start, or finding it empty later would prove
        // nothing.
        QCOMPARE(overlay.window.xShape(true).isEmpty(), false);
        for (const QString& event : events) {
            if (event == "cursor") {
                press(view->cursorTool());
            } else {
                // Sent to the window by hand, so the case does not depend on a window manager, and
                // the change has been handled when sendEvent returns.
                QEvent change(event == "focus" ? QEvent::WindowActivate : QEvent::WindowDeactivate);
                QCoreApplication::sendEvent(&overlay.window, &change);
            }
        }
        QCOMPARE(view->isPassThrough(), passThrough);
        // Only the time stays in the bar while the tools are away.
        QVERIFY(view->timeLabel()->isVisible());
        for (QWidget* part : std::initializer_list<QWidget*>{
                 view->stopButton(), view->pauseButton(), view->cursorTool(), view->eraserTool(), view->freeHandTool(),
                 view->textTool(), view->deleteAction(), view->redoAction(), view->undoAction()}) {
            // The tools come and go together, so one left behind in either state fails the row.
            QCOMPARE(part->isVisible(), !passThrough);
        }
        QCOMPARE(WindowManager::instance().isIgnoringMouseEvents(), mouseIgnored);
        // Click-through is the window's empty input shape on the X server.
        QCOMPARE(overlay.window.xShape(true).isEmpty(), mouseIgnored);
    }

    void drawsWhileTheToolsAreHidden() {
        Overlay overlay;
        overlay.skipCountdown();
        press(overlay.view->freeHandTool());
        // The tool is chosen first and the focus lost afterwards: hiding the bar must not end the
        // drawing mode.
        QEvent blur(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&overlay.window, &blur);
        QVERIFY(!overlay.view->freeHandTool()->isVisible());
        overlay.stroke({200, 300}, {400, 320});
        // One press, ten moves and one release make a single stroke.
        QCOMPARE(overlay.view->canvas()->inkLayer()->strokes().size(), size_t(1));
    }

    void deleteIsAvailableOnlyWithASelection() {
        Overlay overlay;
        overlay.skipCountdown();
        DrawingCanvas* canvas = overlay.view->canvas();
        QVERIFY(!overlay.view->deleteAction()->isEnabled());
        CanvasObject* text = canvas->addText(QStringLiteral("Look here"), QPointF(300, 300));
        // Selected explicitly, so the case does not rest on whether adding a text also selects it.
        canvas->selectDrawable(text);
        QVERIFY(overlay.view->deleteAction()->isEnabled());
        press(overlay.view->deleteAction());
        QVERIFY(canvas->drawables().isEmpty());
        // Deleting removes the selection too, so the button goes back to disabled, while undo can
        // now bring the text back.
        QVERIFY(!overlay.view->deleteAction()->isEnabled());
        QVERIFY(overlay.view->undoAction()->isEnabled());
    }

    void aTextWhileDrawingLeavesOnlyTheTextColour() {
        Overlay overlay;
        overlay.skipCountdown();
        OnRecordingView* view = overlay.view;
        // Drawing is switched on first, so that the text tool has a mode to end and two rows in
        // the panel to replace.
        press(view->freeHandTool());
        QCOMPARE(view->settingsPanel()->rowKeys(),
                 QStringList({"freeStyleWidth", "freeStyleColor"}));
        press(view->textTool());
        QCOMPARE(view->canvas()->freeStyleMode(), FreeStyleMode::None);
        QVERIFY(view->canvas()->hasTextFocus());
        QCOMPARE(view->settingsPanel()->rowKeys(), QStringList{"textColor"});
        QCOMPARE(view->settingsPanel()->rowLabels(), QStringList{"Color"});
        QVERIFY(view->textTool()->isChecked());
    }

    void stopClosesWithTrue() {
        Overlay overlay;
        overlay.skipCountdown();
        press(overlay.view->stopButton());
        // Filled in by the callback the overlay was opened with.
        QCOMPARE(overlay.result, QVariant(true));
        QCOMPARE(Router::instance().currentRoute(), QString("/base"));
    }

    void everyControlIsNamed() {
        Overlay overlay;
        overlay.skipCountdown();
        // Opens the settings of the tool, so the controls of the panel are searched as well.
        press(overlay.view->freeHandTool());
        for (QWidget* control : overlay.view->findChildren<QWidget*>()) {
            if (control->isVisible() && control->focusPolicy() != Qt::NoFocus &&
                qobject_cast<QAbstractButton*>(control)) {
                QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
            }
        }
        // Takes in the hidden buttons and those that refuse the focus, which the loop above passes
        // over.
        for (QAbstractButton* button : overlay.view->findChildren<QAbstractButton*>()) {
            QVERIFY(!button->accessibleName().isEmpty());
        }
    }

    void showsTheDesktopBetweenTheDrawings() {
        if (WindowManager::instance().hasCompositor()) {
            QSKIP("a compositing manager makes the window see-through instead");
        }
        // Something on the desktop beneath, in a colour of its own.
        QWidget desktop;
        desktop.setAutoFillBackground(true);
        QPalette green = desktop.palette();
        green.setColor(QPalette::Window, QColor(0, 200, 0));
        desktop.setPalette(green);
        desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        desktop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desktop));

        Overlay overlay;
        // Both windows cover the same place, so the overlay is put on top explicitly.
        overlay.window.raise();
        overlay.skipCountdown();
        // The stroke waits for the final size, since it is placed and sampled by window
        // coordinates.
        QTRY_COMPARE(overlay.window.size(), AppConstanst::size);
        press(overlay.view->freeHandTool());
        // With a width of 20 the ink reaches about 10 pixels to either side of y = 400, so the
        // pixel sampled on the line lies well inside it.
        overlay.view->setFreeStyleStrokeWidth(20);
        overlay.stroke({300, 400}, {700, 400});
        // The window keeps only its bar, its panel and the ink.
        QTRY_COMPARE(overlay.window.xShape(false), overlay.view->visibleRegion());
        // The usable area of the screen need not start at 0,0, so window positions are shifted
        // before pixels are read.
        const QPoint origin = overlay.window.mapToGlobal(QPoint());
        // x = 500 lies on the stroke from 300 to 700 and shows its red. The next point is 200
        // pixels below the line, where the green beneath must come through.
        QTRY_COMPARE(RecordingWindow::screenColorAt(origin + QPoint(500, 400)), QColor(255, 0, 0));
        QCOMPARE(RecordingWindow::screenColorAt(origin + QPoint(500, 600)), QColor(0, 200, 0));
        QCOMPARE(RecordingWindow::screenColorAt(origin + QPoint(900, 30)), QColor(0, 200, 0));
        const QPoint inTitle = overlay.view->timeLabel()->mapTo(&overlay.window, QPoint(2, 2));
        // The bar is dark: a value below 60 out of 255 can be neither the red ink nor the green
        // desktop.
        QCOMPARE(RecordingWindow::screenColorAt(origin + inTitle).value() < 60, true);

        // A real drag where nothing is drawn yet still draws: the pointer is caught beneath.
        QCOMPARE(RecordingWindow::screenColorAt(origin + QPoint(500, 700)), QColor(0, 200, 0));
        // Unlike stroke(), this drag goes over the screen, so the X server decides which window
        // receives it.
        RecordingWindow::dragOnScreen(origin + QPoint(400, 700), origin + QPoint(700, 700));
        QTRY_COMPARE(overlay.view->canvas()->inkLayer()->strokes().size(), size_t(2));
        QTRY_COMPARE(RecordingWindow::screenColorAt(origin + QPoint(550, 700)), QColor(255, 0, 0));

        // Click-through: the same drag now reaches the desktop.
        press(overlay.view->cursorTool());
        RecordingWindow::dragOnScreen(origin + QPoint(400, 800), origin + QPoint(700, 800));
        // A fixed wait, because the count is already 2: a check that retries would pass at once
        // and miss a stroke arriving late.
        QTest::qWait(300);
        QCOMPARE(overlay.view->canvas()->inkLayer()->strokes().size(), size_t(2));
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(OnRecordingViewTest)
#include "on_recording_view_test.moc"
