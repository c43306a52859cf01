// The Shortcuts part of Settings over real grabs: a key another program holds is reported and
// the rest work; the editor's changes reach the box and the grabs. Where no program may grab
// keys (run again on the offscreen platform), it shows the commands to bind instead.
#include <xcb/xcb.h>
#include <QClipboard>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/core/shortcuts/instant_shortcuts.h"
#include "app/core/shortcuts/shortcut_settings.h"
#include "app/modules/main/widget/shortcut_editor.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

QPushButton* button(QWidget* root, const QString& accessibleName) {
    for (auto* candidate : root->findChildren<QPushButton*>()) {
        if (candidate->accessibleName() == accessibleName) {
            return candidate;
        }
    }
    return nullptr;
}

QStringList shownProblems(QWidget* root) {
    QStringList problems;
    for (auto* label : root->findChildren<QLabel*>()) {
        if (!label->isHidden() && label->text().contains("another program")) {
            problems.append(label->text());
        }
    }
    return problems;
}

// Another X client holding Print (without modifiers).
class PrintHolder {
  public:
    PrintHolder() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && !keycode_; ++i) {
            if (keysyms[i] == 0xff61) {
                keycode_ = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
            }
        }
        free(mapping);
        xcb_grab_key(connection_, 1, root_, 0, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~PrintHolder() { xcb_disconnect(connection_); }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_keycode_t keycode_ = 0;
};

}  // namespace

class ShortcutEditorTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

  private slots:
    void reportsHeldKeysAndEditsTheBox() {
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("grabs need the X server");
        }
        StorageBox box("editor", dir_.path());
        PrintHolder other;
        auto shortcuts = std::make_shared<InstantShortcuts>(box);
        ShortcutEditor editor(shortcuts);
        editor.show();
        QCOMPARE(shortcuts->state("captureRegion"), ShortcutState::HeldByAnother);
        QCOMPARE(shortcuts->state("captureScreen"), ShortcutState::Active);
        QCOMPARE(shownProblems(&editor), QStringList{"Print is used by another program"});

        // Another key for it: it works, and the box keeps it.
        const auto edits = editor.findChildren<QKeySequenceEdit*>();
        QCOMPARE(edits.size(), ShortcutSettings::actions().size());
        QCOMPARE(edits.first()->accessibleName(), QStringLiteral("Capture region shortcut"));
        edits.first()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_Print));
        emit edits.first()->editingFinished();
        QCOMPARE(shortcuts->state("captureRegion"), ShortcutState::Active);
        QVERIFY(shownProblems(&editor).isEmpty());
        QCOMPARE(QString::fromStdString(box.read("shortcuts")->value("captureRegion", "")),
                 QStringLiteral("Ctrl+Print"));

        QPushButton* off = button(&editor, "Turn the capture screen shortcut off");
        QVERIFY(off);
        off->click();
        QCOMPARE(shortcuts->state("captureScreen"), ShortcutState::Off);
        QCOMPARE(QString::fromStdString(box.read("shortcuts")->value("captureScreen", "?")),
                 QString());

        QPushButton* reset = button(&editor, "Reset the capture region shortcut");
        QVERIFY(reset);
        reset->click();
        QCOMPARE(edits.first()->keySequence(), QKeySequence(Qt::Key_Print));
        QCOMPARE(shownProblems(&editor), QStringList{"Print is used by another program"});
    }

    void showsTheCommandsWhereKeysCannotBeGrabbed() {
        if (QGuiApplication::platformName() == "xcb") {
            QSKIP("X11 lets programs grab keys");
        }
        StorageBox box("editor-commands", dir_.path());
        auto shortcuts = std::make_shared<InstantShortcuts>(box);
        QVERIFY(!shortcuts->canGrab());
        ShortcutEditor editor(shortcuts);
        QVERIFY(editor.findChildren<QKeySequenceEdit*>().isEmpty());
        QPushButton* copy = button(&editor, "Copy the capture region command");
        QVERIFY(copy);
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QCoreApplication::applicationFilePath() + " capture region");
        QVERIFY(shownProblems(&editor).isEmpty());
    }
};

QTEST_MAIN(ShortcutEditorTest)
#include "shortcut_editor_test.moc"
