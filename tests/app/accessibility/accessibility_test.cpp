// The program as assistive technology meets it, against the stand-in service: checkable controls
// driven by their accessible toggle, the accessibility tree of every main screen walked for
// controls without a name, and pages out of sight kept out of that tree.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QApplication>
#include <QtTest>
#include <functional>
#include <set>

#include "app/core/values/app_constanst.h"
#include "app/data/data_layer.h"
#include "app/modules/channel/controllers/channel_controller.h"
#include "app/modules/channel/widget/item_chat.h"
#include "app/modules/main/controllers/file_controller.h"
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
    // Keeps the widgets alive for the whole test: control and the inEffect closures hold only raw
    // pointers into this screen.
    std::shared_ptr<QWidget> screen;
    // Null when the screen could not be built. The test checks it before calling inEffect, whose
    // closure may be empty or hold a null canvas in that case.
    QAbstractButton* control = nullptr;
    std::function<bool()> inEffect;
};
using MakeCheckable = std::function<Checkable()>;

// The accessible "Toggle", as screen readers and end-to-end checks use it.
void toggleAccessibly(QAbstractButton* control) {
    // QVERIFY returns only from this helper, not from the calling test. The failure is recorded
    // all the same, and the caller goes on to its own comparisons.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible && accessible->actionInterface());
    // doAction() has no return value, so the action is looked for first; the control's name goes
    // into the message to tell which one lacks it.
    QVERIFY2(accessible->actionInterface()->actionNames().contains(
                 QAccessibleActionInterface::toggleAction()),
             qPrintable(control->accessibleName()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// A strip of tabs on its screen, and which tab's page is shown.
struct TabStrip {
    // Owns the widgets that tabs and shown point into, as in Checkable.
    std::shared_ptr<QWidget> screen;
    QList<QAbstractButton*> tabs;
    std::function<int()> shown;
};
using MakeTabStrip = std::function<TabStrip()>;

// A small picture on disk for the editor and the cropper.
QString makePicture(const AppSession& session) {
    // Every call in one session writes the same file again. An empty path tells the caller that
    // saving failed.
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString path = session.documents() + QStringLiteral("/picture.png");
    return image.save(path) ? path : QString();
}

// Returns null when the background does not load in time or the signal's first argument is false.
// The spy is connected before the editor is shown, and wait() counts only a signal that arrives
// while it runs.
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

// Passes a failed load on as a null control, so the test fails on its QVERIFY instead of
// dereferencing a null editor.
QAbstractButton* editorTool(const std::shared_ptr<ImageEditView>& editor, const char* name) {
    return editor ? editor->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

// A tool of the recording overlay, with what it turns on in the overlay's canvas.
Checkable overlayTool(EditToolButton* (OnRecordingView::*tool)() const,
                      std::function<bool(DrawingCanvas*)> inEffect) {
    // The tool arrives as a pointer to one of the overlay's accessors, because each row needs a
    // different button of an overlay that does not exist yet when the rows are listed.
    auto overlay = std::make_shared<OnRecordingView>();
    overlay->resize(800, 600);
    overlay->show();
    findController<RecorderController>()->setIsRecording(true);
    DrawingCanvas* canvas = overlay->canvas();
    // The closure holds the bare canvas; the overlay returned beside it keeps that pointer valid.
    return {overlay, (overlay.get()->*tool)(), [canvas, inEffect] { return inEffect(canvas); }};
}

// --- walking the accessibility tree ----------------------------------------------------------

bool isActionable(QAccessibleInterface* node) {
    // Being able to take the focus is not enough to count as a control, so SetFocus is left out; a
    // single other action settles it.
    if (QAccessibleActionInterface* actions = node->actionInterface()) {
        for (const QString& action : actions->actionNames()) {
            if (action != QAccessibleActionInterface::setFocusAction()) {
                return true;
            }
        }
    }
    // Inputs that offer no action, or only SetFocus, are still recognised by their role. Without
    // this a nameless text field would go unnoticed.
    switch (node->role()) {
        case QAccessible::EditableText:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::ComboBox:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::PageTab:
            return true;
        default:
            return false;
    }
}

// Stands in for a missing name in the reported path: role in hex, class and object name. A push
// button called "save" reads: 2b QPushButton "save".
QString describe(QAccessibleInterface* node) {
    // Null for nodes that no QObject backs, such as the cells of an item view.
    QObject* object = node->object();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::number(int(node->role()), 16),
             object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("-"),
             object ? object->objectName() : QString());
}

// What a walk from a window finds.
struct TreeFindings {
    // Both lists hold whole paths from the window down, so that a failure message shows where the
    // node sits.
    QStringList unnamed;    // actionable, showing, without a name
    QStringList misplaced;  // claims to be showing where its widget is out of sight
    // Objects of all nodes walked, including those that report themselves invisible: being in here
    // means being in the tree, not being on screen.
    QSet<QObject*> reached;
    // One entry per node, empty names included.
    QStringList names;
};

void walk(QAccessibleInterface* node, bool widgetShown, const QString& path,
          std::set<QAccessible::Id>& seen, TreeFindings& findings) {
    // An id already in the set ends the branch, so a node reachable by two ways is reported once
    // and a loop in the tree cannot recurse forever.
    if (!node || !node->isValid() || !seen.insert(QAccessible::uniqueId(node)).second) {
        return;
    }
    auto* widget = qobject_cast<QWidget*>(node->object());
    // A node without a widget of its own, such as a list row, is judged by the nearest widget
    // above it, whose visibility is handed down in widgetShown.
    const bool shown = widget ? widget->isVisible() : widgetShown;
    // What the node claims, as opposed to shown, which is what its widget really does.
    const bool showing = !node->state().invisible;
    const QString name = node->text(QAccessible::Name);
    const QString here = path + QStringLiteral(" / ") + (name.isEmpty() ? describe(node) : name);
    if (node->object()) {
        findings.reached.insert(node->object());
    }
    findings.names << name;
    // Only this direction is a finding. A node may well call itself invisible inside a visible
    // widget, for example a row scrolled out of view.
    if (showing && !shown) {
        findings.misplaced << here;
    }
    // A name made of blanks tells a listener nothing and counts as missing.
    if (showing && isActionable(node) && name.trimmed().isEmpty()) {
        findings.unnamed << here;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        // Hands down the widget's visibility, not the node's claim, so one wrong claim does not
        // hide those of its children.
        walk(node->child(i), shown, here, seen, findings);
    }
}

TreeFindings walkWindow(QWidget* window) {
    TreeFindings findings;
    std::set<QAccessible::Id> seen;
    walk(QAccessible::queryAccessibleInterface(window), window->isVisible(), QString(), seen,
         findings);
    return findings;
}

// The main window with the real route table over a signed-in session.
class Window {
  public:
    // The router is one instance for the whole process, so whatever the previous test left is
    // cleared before the routes are set and the host is created.
    Window() {
        Router::instance().reset();
        Router::instance().setRoutes(AppPages::routes());
        host_ = std::make_unique<RouterHost>();
        host_->resize(450, 600);
        host_->show();
        // Reports every link as opened without passing it on, so no test starts a browser.
        UrlLauncher::setHandler([](const QUrl&) { return true; });
    }
    // Handler and router outlive this object and would leak into the next test. The router is
    // reset while its host still exists; the host goes last.
    ~Window() {
        UrlLauncher::setHandler({});
        Router::instance().reset();
        host_.reset();
    }
    RouterHost* host() const { return host_.get(); }

  private:
    std::unique_ptr<RouterHost> host_;
};

// A screen of the program as a route opens it, once it has settled.
using OpenScreen = std::function<void(const AppSession&)>;

// Returns a closure instead of opening the screen, because the data rows are listed before init()
// has made a session. The name is captured by value to last until then.
OpenScreen route(const QString& name) {
    return [name](const AppSession&) { Router::instance().offAllNamed(name); };
}

OpenScreen mainScreen(int tab) {
    return [tab](const AppSession&) {
        Router::instance().offAllNamed(QStringLiteral("/main"));
        // The tab is a second step after the route: 0 is upload, 1 capture and 2 recording, as the
        // rows below use them.
        findController<NotifController>()->setTabSelected(tab);
    };
}

// Files of every tab stored already, so that each tab shows its list and its share panel.
void storeUploadedFiles(const AppSession& session) {
    // Each type serves both as the storage key and as the record's own type, and names its file:
    // "UPLOAD" gives upload.png.
    for (const char* type : {"UPLOAD", "CAPTURE", "RECORD"}) {
        const QString file = session.makeFile(QStringLiteral("%1.png").arg(type).toLower(), 10);
        Json record = {{"tempId", "1"},         {"files", toStd(file)},
                       {"filenames", toStd(file)}, {"keys", "k/1.png"},
                       {"uploadStatus", "UPLOADED"}, {"countUpload", 100.0},
                       {"isLocal", false},         {"type", type}};
        // Every key holds an array, here with a single finished upload: status UPLOADED, count 100
        // and no longer local.
        StorageBox::open().write(QString::fromLatin1(type), Json::array({record}));
    }
    StorageBox::open().write(QStringLiteral("workspace"),
                             Json{{"id", "org-1"}, {"name", "Acme Studio"}});
}

}  // namespace

// QTest keeps column values by meta type, so these declarations must come before the test class
// that uses them. They specialise a global Qt template and therefore stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(MakeCheckable)
Q_DECLARE_METATYPE(OpenScreen)
Q_DECLARE_METATYPE(MakeTabStrip)

class AccessibilityTest : public QObject {
    Q_OBJECT

  private:
    // Started once and shared by all tests, whereas the session below is replaced for every data
    // row.
    ShareFixture fixture_;
    std::unique_ptr<AppSession> session_;

  private slots:
    void initTestCase() {
        QString error;
        // A failure here makes QTest skip all the tests, so none of them has to check the fixture
        // again.
        QVERIFY2(fixture_.start(&error), qPrintable(error));
        AppConstanst::size = QSize(800, 600);
    }

    void init() {
        // Runs before each data row, not just each function, so that stored files and selections
        // do not carry over.
        session_ = fixture_.newSession();
        QVERIFY(session_);
    }

    // Also runs after a failed test; the next row starts without the old session either way.
    void cleanup() { session_.reset(); }

    // Each kind of checkable control, toggled through its accessible action, does what its
    // new state says; where the state can go back, toggling again undoes it.
    void checkableControlsActOnTheirState_data() {
        // The makers are only stored here. Each one runs inside the test proper, when its row has
        // a session and earlier widgets are gone.
        QTest::addColumn<MakeCheckable>("make");
        QTest::addColumn<bool>("goesBack");
        QTest::newRow("notification tab") << MakeCheckable([] {
            NotifBinding::dependencies();
            auto view = std::make_shared<NotifView>();
            auto hub = findController<NotifController>();
            NotifView* shown = view.get();
            // Page and controller must agree: a tab that changed only one of them would pass a
            // weaker check.
            return Checkable{view, view->tab(2), [shown, hub] {
                                 return shown->pages()->currentIndex() == 2 &&
                                        hub->tabSelected() == 2;
                             }};
        }) << false;
        QTest::newRow("file tab") << MakeCheckable([] {
            auto view = std::make_shared<MainTabView>();
            auto hub = findController<NotifController>();
            MainTabView* shown = view.get();
            // The same double check as for the notification tabs, on the file screen's second tab.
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
        // Captures this and not the session: session_ is still null while the rows are listed and
        // is replaced for each row.
        QTest::newRow("editor eraser") << MakeCheckable([this] {
            auto editor = loadedEditor(*session_);
            DrawingCanvas* canvas = editor ? editor->canvas() : nullptr;
            // After a failed load editor, control and canvas are all null; the test stops at the
            // control before this closure could use the canvas.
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
            // The text tool has no mode to compare; it is in effect while the canvas has a text
            // focused.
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
            // Chosen by position, so inserting an entry above it would pick another shape; the
            // check below accepts any shape but None. The button therefore starts checked, and the
            // toggle is the unchecking.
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
            // A shape is selected before the fill switch is looked up in the panel. The cast gives
            // null if that control is not a button, which the test reports.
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
            // The conversations arrive asynchronously. Without the wait front() would be called on
            // an empty list; a timeout shows up as a null control.
            if (!QTest::qWaitFor([&] { return !channels->allChannels().empty(); }, kTimeoutMs)) {
                return Checkable{};
            }
            const ChannelRef channel = channels->allChannels().front();
            auto row = std::make_shared<ItemChat>(channel, channels);
            // The row is screen and control at once. The closure shares ownership of the
            // controller, so it can still be asked at the end.
            return Checkable{row, row.get(),
                             [channels, channel] { return channels->isSelected(channel); }};
        }) << true;
        QTest::newRow("crop ratio") << MakeCheckable([this] {
            auto cropper = std::make_shared<ImageCropper>(QImage(makePicture(*session_)),
                                                          std::vector<ImageCropper::Ratio>{});
            // Found by its visible caption, as it is a plain push button among others. Changing
            // the text leaves this null and fails the row.
            QAbstractButton* square = nullptr;
            for (auto* button : cropper->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Square")) {
                    square = button;
                }
            }
            CropCanvas* canvas = cropper->canvas();
            // Compared without tolerance: the frame has to hold exactly 1.0, not a ratio worked
            // out from rounded pixels.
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
        // The starting state is not assumed but compared: most rows begin unchecked, the shape row
        // checked. A control that disagrees with its effect from the outset fails here.
        QCOMPARE(checkable.inEffect(), wasChecked);

        toggleAccessibly(control);
        QCOMPARE(control->isChecked(), !wasChecked);
        // The check mark alone proves little, so the effect has to flip along with it.
        QCOMPARE(checkable.inEffect(), !wasChecked);
        // Left out for controls such as tabs, where a second toggle is not expected to undo the
        // first.
        if (goesBack) {
            toggleAccessibly(control);
            QCOMPARE(control->isChecked(), wasChecked);
            QCOMPARE(checkable.inEffect(), wasChecked);
        }
    }

    // Tabs are read as page tabs in a page tab list, the chosen one selected (never as check
    // boxes), and the default action, Press, chooses any of them.
    void tabStripsArePageTabs_data() {
        QTest::addColumn<MakeTabStrip>("make");
        QTest::addColumn<QString>("stripName");
        QTest::newRow("notification tabs") << MakeTabStrip([] {
            NotifBinding::dependencies();
            auto view = std::make_shared<NotifView>();
            NotifView* shown = view.get();
            QList<QAbstractButton*> tabs;
            for (int i = 0; i < 4; ++i) {
                tabs << view->tab(i);
            }
            return TabStrip{view, tabs, [shown] { return shown->pages()->currentIndex(); }};
        }) << "Notification tabs";
        QTest::newRow("file tabs") << MakeTabStrip([] {
            auto view = std::make_shared<MainTabView>();
            MainTabView* shown = view.get();
            QList<QAbstractButton*> tabs;
            // Follows the strip's own count, so an added file tab is covered without a change
            // here.
            for (int i = 0; i < FileTabStrip::kTabCount; ++i) {
                tabs << view->tabStrip()->tab(i);
            }
            return TabStrip{view, tabs, [shown] { return shown->bodies()->currentIndex(); }};
        }) << "File tabs";
    }
    void tabStripsArePageTabs() {
        QFETCH(MakeTabStrip, make);
        QFETCH(QString, stripName);
        const TabStrip strip = make();
        QVERIFY(strip.screen);
        strip.screen->show();
        // QCOMPARE inside the lambda leaves only the lambda; the test runs on, but the failure is
        // recorded.
        const auto check = [&strip](int chosen) {
            for (int i = 0; i < strip.tabs.size(); ++i) {
                QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(strip.tabs[i]);
                QCOMPARE(tab->role(), QAccessible::PageTab);
                QCOMPARE(tab->text(QAccessible::Name), strip.tabs[i]->accessibleName());
                const QAccessible::State state = tab->state();
                // The tabs are checkable buttons underneath, so the check-box flags have to be
                // held back explicitly and selectable offered in their place.
                QVERIFY(!state.checkable && !state.checked && state.selectable);
                // The state flags are bit-fields; the cast makes both sides the bool that QCOMPARE
                // needs.
                QCOMPARE(bool(state.selected), i == chosen);
            }
        };
        check(strip.shown());

        // The list is reached from the first tab upwards; the loop below then proves that the
        // others are children of the same node, as indexOfChild() gives -1 for a stranger.
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(strip.tabs.first())->parent();
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->text(QAccessible::Name), stripName);
        for (QAbstractButton* tab : strip.tabs) {
            QVERIFY(list->indexOfChild(QAccessible::queryAccessibleInterface(tab)) >= 0);
        }

        // From the last tab to the first, each chosen by its default action.
        for (int i = int(strip.tabs.size()) - 1; i >= 0; --i) {
            // Counting down means that, with tab 0 shown at first, every press has to change the
            // page: 3, 2, 1, 0 for four tabs.
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(strip.tabs[i]);
            QAccessibleActionInterface* actions = tab->actionInterface();
            QVERIFY(actions);
            // The first name listed is the default action. value(0) gives an empty string for an
            // empty list, so the comparison fails without an out-of-range access.
            QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
            actions->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(strip.shown(), i);
            // Repeats the whole check after each press, so a tab that stays selected beside the
            // new one is caught.
            check(i);
        }
    }

    // Every main screen as a route shows it: a control that can be acted on has a name.
    void screensNameEveryControl_data() {
        QTest::addColumn<OpenScreen>("open");
        QTest::newRow("sign-in") << route(QStringLiteral("/signin"));
        QTest::newRow("sign-up") << route(QStringLiteral("/signup"));
        QTest::newRow("workspaces") << route(QStringLiteral("/select-workspace"));
        QTest::newRow("upload tab") << mainScreen(0);
        QTest::newRow("screenshoot tab") << mainScreen(1);
        QTest::newRow("record tab") << mainScreen(2);
        QTest::newRow("notifications") << route(QStringLiteral("/notif"));
        QTest::newRow("profile") << route(QStringLiteral("/profile"));
        QTest::newRow("settings") << route(QStringLiteral("/setting"));
        QTest::newRow("new task") << route(QStringLiteral("/createTask"));
        QTest::newRow("send message") << route(QStringLiteral("/channel"));
        QTest::newRow("conversation picker") << OpenScreen([](const AppSession&) {
            Router::instance().offAllNamed(QStringLiteral("/main"));
            Router::instance().currentPage()->findChild<QAbstractButton*>(
                QStringLiteral("shareBox"))->click();
        });
        QTest::newRow("image editor") << OpenScreen([](const AppSession& session) {
            Router::instance().offAllNamed(QStringLiteral("/edit-image"), makePicture(session));
        });
        QTest::newRow("capture preview") << OpenScreen([](const AppSession& session) {
            const Json launch = {{"imagePath", toStd(makePicture(session))}, {"type", "CAPTURE"}};
            // Replaces the main route table that Window has just set, since the first route of the
            // sub-window is not looked up there. The next Window sets the main table again.
            Router::instance().setRoutes(SubWindowPages::routes(launch, 1));
            Router::instance().offAllNamed(QString::fromLatin1(SubWindowPages::kFirstRoute));
        });
        QTest::newRow("recording overlay") << OpenScreen([](const AppSession&) {
            Router::instance().offAllNamed(QStringLiteral("/on-recording"));
            // Recording is switched on after the route has opened, so the overlay is walked in the
            // state in which its tools are used.
            findController<RecorderController>()->setIsRecording(true);
        });
    }
    void screensNameEveryControl() {
        QFETCH(OpenScreen, open);
        // Written before the window exists, so that the lists and share panels are there when the
        // screen is built.
        storeUploadedFiles(*session_);
        Window window;
        open(*session_);
        QVERIFY(Router::instance().currentPage());
        // Lists arrive from the stand-in; let them come.
        QTest::qWait(1000);
        QStringList unnamed;
        // Dialogs and popups are windows of their own and not part of the host's widgets, so all
        // visible top-level windows are walked.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible()) {
                unnamed << walkWindow(top).unnamed;
            }
        }
        // Collects everything first, so one run lists all nameless controls of the screen, one
        // path per line.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }

    // A failed upload's Retry is named after its file and works from the keyboard and through
    // its accessible action alike.
    void failedUploadRetriesFromKeyboardAndAccessibleAction_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("accessible action") << false;
        QTest::newRow("keyboard") << true;
    }
    void failedUploadRetriesFromKeyboardAndAccessibleAction() {
        QFETCH(bool, byKeyboard);
        const QString file = session_->makeFile(QStringLiteral("failed.pdf"), 10);
        // A stored upload counts as failed through its failure text, even though the status still
        // says UPLOADING; the label below shows that text after "Failed: ".
        Json record = {{"tempId", "1"},          {"files", toStd(file)},
                       {"filenames", "failed.pdf"}, {"keys", ""},
                       {"uploadStatus", "UPLOADING"}, {"countUpload", 0.0},
                       {"isLocal", true},         {"type", "UPLOAD"},
                       {"failure", "Storage answered 403: Policy expired"}};
        // Stored as the array's text, a JSON string, whereas storeUploadedFiles() stores the array
        // itself.
        StorageBox::open().write(QStringLiteral("UPLOAD"), Json(Json::array({record}).dump()));
        Window window;
        // mainScreen() only builds the opener; the second pair of brackets runs it.
        mainScreen(0)(*session_);
        auto* retry = Router::instance().currentPage()->findChild<QToolButton*>(
            QStringLiteral("retryUpload"));
        QVERIFY(retry);
        QCOMPARE(retry->accessibleName(), QStringLiteral("Retry failed.pdf"));
        auto* state = Router::instance().currentPage()->findChild<QLabel*>(
            QStringLiteral("uploadState"));
        QVERIFY(state);
        QCOMPARE(state->text(), QStringLiteral("Failed: Storage answered 403: Policy expired"));
        auto files = findController<FileController>();
        // Row 0 is the record written above, the only one under this key.
        QVERIFY(files->hasFailed(0));
        if (byKeyboard) {
            retry->setFocus();
            // keyClick() delivers straight to the widget it is given, focused or not, so the focus
            // is what shows that the button can be reached by keyboard.
            QTRY_VERIFY(retry->hasFocus());
            QTest::keyClick(retry, Qt::Key_Space);
        } else {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(retry);
            QVERIFY(node && node->actionInterface());
            node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // The retry goes on in the event loop, so both results are polled for instead of being
        // read at once.
        QTRY_VERIFY(!files->hasFailed(0));
        // The row no longer offers a Retry, and nothing of it stays in the tree.
        QTRY_VERIFY(!Router::instance().currentPage()->findChild<QToolButton*>(
            QStringLiteral("retryUpload")));
    }

    // The feeds of the tabs not shown, and the main screen under the notification screen, are
    // out of the tree; choosing a tab brings its rows in.
    void pagesOutOfSightLeaveTheTree() {
        Window window;
        Router::instance().offAllNamed(QStringLiteral("/main"));
        // Kept because toNamed() puts the next page on top and leaves this one alive, which the
        // last check of the test needs.
        QWidget* mainScreen = Router::instance().currentPage();
        Router::instance().toNamed(QStringLiteral("/notif"));
        auto* view = qobject_cast<NotifView*>(Router::instance().currentPage());
        QVERIFY(view);
        for (int i = 0; i < 4; ++i) {
            // All four feeds must have rows before the walk; an empty hidden feed would make its
            // absence from the tree prove little.
            QTRY_VERIFY_WITH_TIMEOUT(view->feedView(i)->model()->rowCount() > 0, kTimeoutMs);
        }
        // Tab 0 is taken as it is shown at the start, tab 2 after a real click, so both the first
        // state and a change are covered.
        for (int shown : {0, 2}) {
            if (shown != 0) {
                QTest::mouseClick(view->tab(shown), Qt::LeftButton);
                QCOMPARE(view->pages()->currentIndex(), shown);
            }
            const TreeFindings findings = walkWindow(window.host());
            // Five paths are enough to find the cause; a whole hidden page could yield hundreds.
            QVERIFY2(findings.misplaced.isEmpty(),
                     qPrintable(findings.misplaced.mid(0, 5).join(QLatin1Char('\n'))));
            for (int i = 0; i < 4; ++i) {
                // Tests presence, not visibility: a hidden feed that is in the tree but marked
                // invisible fails as well.
                QCOMPARE(findings.reached.contains(view->feedView(i)->list()), i == shown);
            }
            QVERIFY(!findings.reached.contains(mainScreen));
        }
    }

    // A closed drop-down has no entries in the tree; open, it shows them.
    void closedDropDownsLeaveTheirEntriesOut() {
        Window window;
        Router::instance().offAllNamed(QStringLiteral("/main"));
        // The capture drop-down is on the second tab and is checked for visibility just below.
        findController<NotifController>()->setTabSelected(1);
        auto* types = window.host()->findChild<CaptureButton*>();
        QVERIFY(types && types->isVisible());
        TreeFindings findings = walkWindow(window.host());
        QVERIFY2(findings.misplaced.isEmpty(),
                 qPrintable(findings.misplaced.mid(0, 5).join(QLatin1Char('\n'))));
        // Both ways are tried: the list widget itself must not be reached, and no entry's text may
        // turn up under some other node.
        QVERIFY(!findings.reached.contains(types->view()));
        QVERIFY(!findings.names.contains(QStringLiteral("Custom Size")));
        // Named after what it is for, its value the entry shown.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(types);
        // The name must stay the control's purpose; the chosen entry belongs in its value.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Screenshoot type"));

        accessible->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(types->view()->isVisible());
        // Starts from the host once more, so the open list has to be reachable through the main
        // window's tree and not only as a window of its own.
        findings = walkWindow(window.host());
        QVERIFY(findings.misplaced.isEmpty());
        QVERIFY(findings.reached.contains(types->view()));
        QVERIFY(findings.names.contains(QStringLiteral("Custom Size")));
        // Closes the list before the window is torn down, so that no popup is open when the next
        // test starts.
        types->hidePopup();
    }
};

// Creates the QApplication the widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
