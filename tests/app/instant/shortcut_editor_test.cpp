// The Shortcuts part of Settings over real grabs: a key another program holds is reported and
// the rest work; the editor's changes reach the box and the grabs. Where no program may grab
// keys (run again on the offscreen platform), it shows the commands to bind instead.
#include <xcb/xcb.h>
#include <QClipboard>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "app/core/shortcuts/instant_shortcuts.h"
#include "app/core/shortcuts/shortcut_settings.h"
#include "app/modules/main/widget/shortcut_editor.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

// Searches the whole tree below root by accessible name, the label a screen reader gets. Gives
// null when no button has it, so callers verify the pointer before they click.
QPushButton* button(QWidget* root, const QString& accessibleName) {
    for (auto* candidate : root->findChildren<QPushButton*>()) {
        if (candidate->accessibleName() == accessibleName) {
            return candidate;
        }
    }
    return nullptr;
}

// The reasons shown for keys that would be taken from every program.
QStringList shownRefusals(QWidget* root) {
    // Picks labels by a phrase of their text, so a change of the editor's wording has to be
    // followed here. isHidden() is used because it looks at the label's own flag; isVisible()
    // would be false for any label of an editor that was not shown.
    QStringList refusals;
    for (auto* label : root->findChildren<QLabel*>()) {
        if (!label->isHidden() && label->text().contains("taken from every program")) {
            refusals.append(label->text());
        }
    }
    return refusals;
}

// Gives "?" both when no shortcuts are stored and when this action has no entry. That keeps the
// two apart from "", which is stored for a shortcut turned off.
QString storedKeys(StorageBox& box, const char* name) {
    const auto all = box.read("shortcuts");
    return all ? QString::fromStdString(all->value(name, "?")) : QStringLiteral("?");
}

// What a POSIX shell makes of a command line, one word each.
QStringList shellWords(const QString& command) {
    QProcess shell;
    // The shell splits and unquotes the command as its positional parameters, and printf writes
    // each one followed by a NUL. A NUL cannot occur inside a word, so spaces and quotes in a path
    // survive the trip back.
    shell.start("sh", {"-c", "set -- " + command + "; printf '%s\\0' \"$@\""});
    if (!shell.waitForFinished(10000) || shell.exitCode() != 0) {
        return {};
    }
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    // The NUL after the last word leaves an empty piece at the end: "a", "b" arrives as "a\0b\0"
    // and splits into three.
    words.removeLast();
    return words;
}

// Works as shownRefusals() does, for the message about keys that are held elsewhere. It also
// serves the test that never shows its editor.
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
    // Opens its own connection, because the X server refuses a grab only when a different client
    // holds the same key and modifiers.
    PrintHolder() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        // Both ends count: keycodes 8 to 255 make 248.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        // Points into the reply, so the reply is freed only after the search.
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        // Ends at the first match; a keycode of 0 means none was found so far.
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && !keycode_; ++i) {
            if (keysyms[i] == 0xff61) {
                // The reply lists keysyms_per_keycode entries for each keycode in turn. With 7
                // entries each and a lowest keycode of 8, index 693 belongs to 8 + 99 = 107.
                keycode_ = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
            }
        }
        free(mapping);
        // The modifier mask is 0, so only the bare key is taken. Combinations such as Shift+Print
        // stay free for the program under test.
        xcb_grab_key(connection_, 1, root_, 0, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Requests are buffered and have no answer of their own here. Waiting for the reply to a
        // later request makes sure the server has handled the grab before the constructor returns.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    // Closing the connection makes the server release the grab.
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
    // Shared by all tests of this class, so each one names its own box in it to start without
    // stored keys.
    QTemporaryDir dir_;

  private slots:
    void reportsHeldKeysAndEditsTheBox() {
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("grabs need the X server");
        }
        StorageBox box("editor", dir_.path());
        // Has to exist before InstantShortcuts, which then finds Print already taken.
        PrintHolder other;
        auto shortcuts = std::make_shared<InstantShortcuts>(box);
        ShortcutEditor editor(shortcuts);
        editor.show();
        QCOMPARE(shortcuts->state("captureRegion"), ShortcutState::HeldByAnother);
        QCOMPARE(shortcuts->state("captureScreen"), ShortcutState::Active);
        QCOMPARE(shownProblems(&editor), QStringList{"Print is used by another program"});

        // Another key for it: it works, and the box keeps it.
        const auto edits = editor.findChildren<QKeySequenceEdit*>();
        // There is one field for each action, in the order of actions(), so first() is the capture
        // region field; the next check confirms it.
        QCOMPARE(edits.size(), ShortcutSettings::actions().size());
        QCOMPARE(edits.first()->accessibleName(), QStringLiteral("Capture region shortcut"));
        edits.first()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_Print));
        // Setting the keys from code does not emit editingFinished, which a member's typing would,
        // so the test emits it.
        emit edits.first()->editingFinished();
        QCOMPARE(shortcuts->state("captureRegion"), ShortcutState::Active);
        QVERIFY(shownProblems(&editor).isEmpty());
        QCOMPARE(QString::fromStdString(box.read("shortcuts")->value("captureRegion", "")),
                 QStringLiteral("Ctrl+Print"));

        QPushButton* off = button(&editor, "Turn the capture screen shortcut off");
        QVERIFY(off);
        off->click();
        QCOMPARE(shortcuts->state("captureScreen"), ShortcutState::Off);
        // Turning a shortcut off stores an empty text. Had the entry been removed instead, the
        // fallback "?" would show up here.
        QCOMPARE(QString::fromStdString(box.read("shortcuts")->value("captureScreen", "?")),
                 QString());

        QPushButton* reset = button(&editor, "Reset the capture region shortcut");
        QVERIFY(reset);
        reset->click();
        // Reset brings back the default Print, which the other client still holds, so the report
        // returns as well. This shows that the grab is tried again after a reset.
        QCOMPARE(edits.first()->keySequence(), QKeySequence(Qt::Key_Print));
        QCOMPARE(shownProblems(&editor), QStringList{"Print is used by another program"});
    }

    // A key that types is taken from every program once grabbed: the editor refuses it and
    // says why, and the shortcut keeps its keys. Print, Pause, Scroll Lock and the function
    // keys may stand alone; Shift alone is not enough.
    void refusesKeysThatTypeWithoutModifier_data() {
        // Each row gives the keys put into the field and whether the editor takes them.
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("letter") << QKeySequence(Qt::Key_A) << false;
        QTest::newRow("space") << QKeySequence(Qt::Key_Space) << false;
        QTest::newRow("digit") << QKeySequence(Qt::Key_5) << false;
        QTest::newRow("shift and letter") << QKeySequence(Qt::SHIFT | Qt::Key_A) << false;
        // Home writes no character, yet it is refused alone as the letters are.
        QTest::newRow("home") << QKeySequence(Qt::Key_Home) << false;
        QTest::newRow("ctrl and letter") << QKeySequence(Qt::CTRL | Qt::Key_A) << true;
        QTest::newRow("alt and space") << QKeySequence(Qt::ALT | Qt::Key_Space) << true;
        QTest::newRow("super and letter") << QKeySequence(Qt::META | Qt::Key_E) << true;
        QTest::newRow("print") << QKeySequence(Qt::Key_Print) << true;
        QTest::newRow("pause") << QKeySequence(Qt::Key_Pause) << true;
        QTest::newRow("scroll lock") << QKeySequence(Qt::Key_ScrollLock) << true;
        QTest::newRow("f1") << QKeySequence(Qt::Key_F1) << true;
        QTest::newRow("f12") << QKeySequence(Qt::Key_F12) << true;
        QTest::newRow("shift and f5") << QKeySequence(Qt::SHIFT | Qt::Key_F5) << true;
    }
    void refusesKeysThatTypeWithoutModifier() {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, accepted);
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("grabs need the X server");
        }
        // Data rows share the folder, so a counter gives each row its own box. Otherwise keys
        // accepted in one row would be the starting keys of the next.
        static int made = 0;
        StorageBox box(QStringLiteral("editor-refuses-%1").arg(++made), dir_.path());
        auto shortcuts = std::make_shared<InstantShortcuts>(box);
        ShortcutEditor editor(shortcuts);
        editor.show();
        const auto edits = editor.findChildren<QKeySequenceEdit*>();
        QVERIFY(!edits.isEmpty());
        // Nothing is stored yet, so this is the default; a refusal has to bring it back.
        const QKeySequence before = shortcuts->keys("captureRegion");

        edits.first()->setKeySequence(keys);
        emit edits.first()->editingFinished();
        if (accepted) {
            QCOMPARE(shortcuts->keys("captureRegion"), keys);
            // The box keeps the portable form, which does not depend on the language. The state is
            // not compared here, so the row does not depend on whether something else on the
            // display holds these keys.
            QCOMPARE(storedKeys(box, "captureRegion"), keys.toString(QKeySequence::PortableText));
            QVERIFY(shownRefusals(&editor).isEmpty());
            return;
        }
        // A refusal must leave three things as they were: the stored choice, its working grab and
        // the text in the field.
        QCOMPARE(shortcuts->keys("captureRegion"), before);
        QCOMPARE(shortcuts->state("captureRegion"), ShortcutState::Active);
        QCOMPARE(edits.first()->keySequence(), before);
        const QStringList refusals = shownRefusals(&editor);
        QCOMPARE(refusals.size(), 1);
        // The message is for the member, so it names the keys in their native form, unlike the
        // box.
        QVERIFY2(refusals.first().startsWith(keys.toString(QKeySequence::NativeText)),
                 qPrintable(refusals.first()));
        QVERIFY(refusals.first().contains("Ctrl, Alt or Super"));

        // Another choice takes the reason away.
        edits.first()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_Print));
        emit edits.first()->editingFinished();
        QVERIFY(shownRefusals(&editor).isEmpty());
        QCOMPARE(shortcuts->state("captureRegion"), ShortcutState::Active);
    }

    // A bare key kept in the box (written before the editor refused them) is not grabbed.
    void storedKeyWithoutModifierIsNotGrabbed() {
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("grabs need the X server");
        }
        StorageBox box("editor-stored-bare", dir_.path());
        // ShortcutSettings takes the bare key without the editor's check, which is how one can get
        // into the box at all.
        ShortcutSettings(box).setKeys("captureRegion", QKeySequence(Qt::Key_Space));
        auto shortcuts = std::make_shared<InstantShortcuts>(box);
        // The shortcut gets a state of its own and the others are still grabbed: one bad entry
        // does not stop the rest.
        QCOMPARE(shortcuts->state("captureRegion"), ShortcutState::NeedsModifier);
        QCOMPARE(shortcuts->state("captureScreen"), ShortcutState::Active);
        ShortcutEditor editor(shortcuts);
        editor.show();
        // The reason is there as soon as the editor opens, without an edit.
        QCOMPARE(shownRefusals(&editor).size(), 1);
    }

    // The command to bind stays one program and two words for any path it is installed under.
    void commandKeepsTheProgramPathWhole_data() {
        // The expected commands are written as C++ literals, so a backslash that reaches the shell
        // appears doubled here.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("command");
        // A path with nothing special in it is left without quotes.
        QTest::newRow("plain") << "/usr/bin/tandrel" << "/usr/bin/tandrel capture region";
        QTest::newRow("spaces") << "/opt/My Apps/tandrel"
                                << "\"/opt/My Apps/tandrel\" capture region";
        // Inside double quotes the shell still acts on the double quote, the dollar sign, the
        // backquote and the backslash. These four get a backslash, so $HOME stays text and is not
        // replaced.
        QTest::newRow("quotes and dollar") << "/home/a \"b\" $HOME/tandrel"
                                           << "\"/home/a \\\"b\\\" \\$HOME/tandrel\" capture region";
        QTest::newRow("backquote and backslash")
            << "/tmp/x`id`\\y/tandrel" << "\"/tmp/x\\`id\\`\\\\y/tandrel\" capture region";
        // Neither character needs a backslash inside double quotes; the space is what calls for
        // the quotes.
        QTest::newRow("percent and apostrophe")
            << "/opt/100% o'k/tandrel" << "\"/opt/100% o'k/tandrel\" capture region";
        // Without quotes the shell would end the command at the semicolon.
        QTest::newRow("semicolon") << "/opt/a;b/tandrel" << "\"/opt/a;b/tandrel\" capture region";
    }
    void commandKeepsTheProgramPathWhole() {
        QFETCH(QString, program);
        QFETCH(QString, command);
        const QString made = ShortcutEditor::commandFor(program, "capture region");
        QCOMPARE(made, command);
        // The text comparison above fixes the form. This one has a real shell split it and expects
        // the program path back as one word, followed by the two arguments.
        QCOMPARE(shellWords(made), (QStringList{program, "capture", "region"}));
    }

    void commandRefusesAPathNoCommandLineCarries() {
        // A line break cannot be part of a one-line command, so the answer is an empty text and
        // not a broken command.
        QCOMPARE(ShortcutEditor::commandFor("/opt/a\nb/tandrel", "capture region"), QString());
    }

    void showsTheCommandsWhereKeysCannotBeGrabbed() {
        // The opposite condition of the other skips: this test has something to check only when
        // the run is not on the X server.
        if (QGuiApplication::platformName() == "xcb") {
            QSKIP("X11 lets programs grab keys");
        }
        StorageBox box("editor-commands", dir_.path());
        auto shortcuts = std::make_shared<InstantShortcuts>(box);
        QVERIFY(!shortcuts->canGrab());
        ShortcutEditor editor(shortcuts);
        // Without grabs there is nothing to choose, so the editor has no key fields at all.
        QVERIFY(editor.findChildren<QKeySequenceEdit*>().isEmpty());
        QPushButton* copy = button(&editor, "Copy the capture region command");
        QVERIFY(copy);
        copy->click();
        // The command names the running executable, here the test itself. The comparison expects
        // it without quotes, so the test's own path must hold no character that needs them.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QCoreApplication::applicationFilePath() + " capture region");
        QVERIFY(shownProblems(&editor).isEmpty());
    }
};

QTEST_MAIN(ShortcutEditorTest)
#include "shortcut_editor_test.moc"
