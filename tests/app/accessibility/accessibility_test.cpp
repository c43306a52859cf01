// The program as assistive technology meets it, against the stand-in service: checkable controls
// driven by their accessible toggle.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QApplication>
#include <QtTest>
#include <functional>
#include <set>

#include "app/bindings/data_layer.h"
#include "app/core/values/app_constanst.h"
#include "app/modules/channel/controllers/channel_controller.h"
#include "app/modules/channel/widget/item_chat.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/image_edit_view.h"
#include "app/modules/main/views/main_tab_view.h"
#include "app/modules/main/widget/capture_button.h"
#include "app/modules/main/widget/file_tab_strip.h"
#include "app/modules/main/widget/image_edit/edit_settings_panel.h"
#include "app/modules/main/widget/image_edit/shape_menu_button.h"
#include "app/modules/notif/bindings/notif_binding.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/notif/views/notif_feed_view.h"
#include "app/modules/notif/views/notif_view.h"
#include "app/modules/notif/widget/notif_row_list.h"
#include "app/modules/notif/widget/notif_tab.h"
#include "app/modules/on_recording/views/on_recording_view.h"
#include "app/routes/app_pages.h"
#include "app/sub_window_pages.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/cropper/crop_canvas.h"
#include "platform/cropper/image_cropper.h"
#include "platform/router.h"
#include "platform/router_host.h"
#include "platform/url_launcher.h"
#include "share_fixture.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::ShareFixture;

namespace {

constexpr int kTimeoutMs = 20000;

// One kind of checkable control on its screen, and whether what it stands for is in effect.
struct Checkable {
    std::shared_ptr<QWidget> screen;
    QAbstractButton* control = nullptr;
    std::function<bool()> inEffect;
};
using MakeCheckable = std::function<Checkable()>;

// The accessible "Toggle", as screen readers and end-to-end checks use it.
void toggleAccessibly(QAbstractButton* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible && accessible->actionInterface());
    QVERIFY2(accessible->actionInterface()->actionNames().contains(
                 QAccessibleActionInterface::toggleAction()),
             qPrintable(control->accessibleName()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// A small picture on disk for the editor and the cropper.
QString makePicture(const AppSession& session) {
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString path = session.documents() + QStringLiteral("/picture.png");
    return image.save(path) ? path : QString();
}

std::shared_ptr<ImageEditView> loadedEditor(const AppSession& session) {
    auto editor = std::make_shared<ImageEditView>(makePicture(session));
    QSignalSpy loaded(editor.get(), &ImageEditView::backgroundLoaded);
    editor->resize(900, 600);
    editor->show();
    if (!loaded.wait(kTimeoutMs) || !loaded.first().first().toBool()) {
        return nullptr;
    }
    return editor;
}

QAbstractButton* editorTool(const std::shared_ptr<ImageEditView>& editor, const char* name) {
    return editor ? editor->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

// A tool of the recording overlay, with what it turns on in the overlay's canvas.
Checkable overlayTool(EditToolButton* (OnRecordingView::*tool)() const,
                      std::function<bool(DrawingCanvas*)> inEffect) {
    auto overlay = std::make_shared<OnRecordingView>();
    overlay->resize(800, 600);
    overlay->show();
    findController<RecorderController>()->setIsRecording(true);
    DrawingCanvas* canvas = overlay->canvas();
    return {overlay, (overlay.get()->*tool)(), [canvas, inEffect] { return inEffect(canvas); }};
}

}  // namespace

Q_DECLARE_METATYPE(MakeCheckable)

class AccessibilityTest : public QObject {
    Q_OBJECT

  private:
    ShareFixture fixture_;
    std::unique_ptr<AppSession> session_;

  private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture_.start(&error), qPrintable(error));
        AppConstanst::size = QSize(800, 600);
    }

    void init() {
        session_ = fixture_.newSession();
        QVERIFY(session_);
    }

    void cleanup() { session_.reset(); }

    // Each kind of checkable control, toggled through its accessible action, does what its
    // new state says; where the state can go back, toggling again undoes it.
    void checkableControlsActOnTheirState_data() {
        QTest::addColumn<MakeCheckable>("make");
        QTest::addColumn<bool>("goesBack");
        QTest::newRow("notification tab") << MakeCheckable([] {
            NotifBinding::dependencies();
            auto view = std::make_shared<NotifView>();
            auto hub = findController<NotifController>();
            NotifView* shown = view.get();
            return Checkable{view, view->tab(2), [shown, hub] {
                                 return shown->pages()->currentIndex() == 2 &&
                                        hub->tabSelected() == 2;
                             }};
        }) << false;
        QTest::newRow("file tab") << MakeCheckable([] {
            auto view = std::make_shared<MainTabView>();
            auto hub = findController<NotifController>();
            MainTabView* shown = view.get();
            return Checkable{view, view->tabStrip()->tab(1), [shown, hub] {
                                 return shown->bodies()->currentIndex() == 1 &&
                                        hub->tabSelected() == 1;
                             }};
        }) << false;
        QTest::newRow("overlay eraser") << MakeCheckable([] {
            return overlayTool(&OnRecordingView::eraserTool, [](DrawingCanvas* canvas) {
                return canvas->freeStyleMode() == FreeStyleMode::Erase;
            });
        }) << true;
        QTest::newRow("overlay free-hand") << MakeCheckable([] {
            return overlayTool(&OnRecordingView::freeHandTool, [](DrawingCanvas* canvas) {
                return canvas->freeStyleMode() == FreeStyleMode::Draw;
            });
        }) << true;
        QTest::newRow("overlay text") << MakeCheckable([] {
            return overlayTool(&OnRecordingView::textTool,
                               [](DrawingCanvas* canvas) { return canvas->hasTextFocus(); });
        }) << false;
        QTest::newRow("editor eraser") << MakeCheckable([this] {
            auto editor = loadedEditor(*session_);
            DrawingCanvas* canvas = editor ? editor->canvas() : nullptr;
            return Checkable{editor, editorTool(editor, "eraserTool"), [canvas] {
                                 return canvas->freeStyleMode() == FreeStyleMode::Erase;
                             }};
        }) << true;
        QTest::newRow("editor free-hand") << MakeCheckable([this] {
            auto editor = loadedEditor(*session_);
            DrawingCanvas* canvas = editor ? editor->canvas() : nullptr;
            return Checkable{editor, editorTool(editor, "freeHandTool"), [canvas] {
                                 return canvas->freeStyleMode() == FreeStyleMode::Draw;
                             }};
        }) << true;
        QTest::newRow("editor text") << MakeCheckable([this] {
            auto editor = loadedEditor(*session_);
            DrawingCanvas* canvas = editor ? editor->canvas() : nullptr;
            return Checkable{editor, editorTool(editor, "textTool"),
                             [canvas] { return canvas->hasTextFocus(); }};
        }) << false;
        // Checked while a shape is chosen from its menu; unchecking puts the shape away.
        QTest::newRow("editor shape") << MakeCheckable([this] {
            auto editor = loadedEditor(*session_);
            auto* shape = qobject_cast<ShapeMenuButton*>(editorTool(editor, "shapeTool"));
            if (!shape) {
                return Checkable{};
            }
            shape->shapeMenu()->actions().at(3)->trigger();  // "Rectangle"
            DrawingCanvas* canvas = editor->canvas();
            return Checkable{editor, shape,
                             [canvas] { return canvas->shapeType() != ShapeType::None; }};
        }) << false;
        QTest::newRow("editor fill switch") << MakeCheckable([this] {
            auto editor = loadedEditor(*session_);
            if (!editor) {
                return Checkable{};
            }
            editor->selectShape(ShapeType::Oval);
            DrawingCanvas* canvas = editor->canvas();
            return Checkable{
                editor,
                qobject_cast<QAbstractButton*>(editor->settingsPanel()->controlOf("shapeFill")),
                [canvas] { return canvas->shapePaint().filled; }};
        }) << true;
        QTest::newRow("conversation row") << MakeCheckable([] {
            auto channels = findController<ChannelController>();
            channels->getChannelList();
            if (!QTest::qWaitFor([&] { return !channels->allChannels().empty(); }, kTimeoutMs)) {
                return Checkable{};
            }
            const ChannelRef channel = channels->allChannels().front();
            auto row = std::make_shared<ItemChat>(channel, channels);
            return Checkable{row, row.get(),
                             [channels, channel] { return channels->isSelected(channel); }};
        }) << true;
        QTest::newRow("crop ratio") << MakeCheckable([this] {
            auto cropper = std::make_shared<ImageCropper>(QImage(makePicture(*session_)),
                                                          std::vector<ImageCropper::Ratio>{});
            QAbstractButton* square = nullptr;
            for (auto* button : cropper->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Square")) {
                    square = button;
                }
            }
            CropCanvas* canvas = cropper->canvas();
            return Checkable{cropper, square, [canvas] { return canvas->frame().ratio() == 1.0; }};
        }) << false;
    }
    void checkableControlsActOnTheirState() {
        QFETCH(MakeCheckable, make);
        QFETCH(bool, goesBack);
        const Checkable checkable = make();
        QVERIFY(checkable.control);
        QAbstractButton* control = checkable.control;
        const bool wasChecked = control->isChecked();
        QCOMPARE(checkable.inEffect(), wasChecked);

        toggleAccessibly(control);
        QCOMPARE(control->isChecked(), !wasChecked);
        QCOMPARE(checkable.inEffect(), !wasChecked);
        if (goesBack) {
            toggleAccessibly(control);
            QCOMPARE(control->isChecked(), wasChecked);
            QCOMPARE(checkable.inEffect(), wasChecked);
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
