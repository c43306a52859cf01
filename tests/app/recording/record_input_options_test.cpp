/*
 * Follows the choices to show clicks, keys and typing from the check boxes of the recorder tab
 * into the storage box, and from there into the arguments for the recorder. The cases create an
 * AppSession before they open the box or build a tab. What a tab has saved is checked through a
 * separate settings object and a second tab, and stored values of the wrong kind must end up as
 * false. Where the capture backend forbids the choices, the boxes are disabled but the stored
 * values stay. The last case covers the password guard, which depends on the focused field and not
 * on the stored choices.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

#include "app/data/local/recording_input_settings.h"
#include "app/modules/main/views/recorder_view.h"
#include "app/modules/main/widget/record_input_options.h"
#include "app_session.h"
#include "platform/storage_box.h"
#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/typing_privacy.h"

using namespace tandrel;
using tandrel::test::AppSession;

namespace {

// Toggles a check box through its accessible action, as assistive technology does.
void toggle(QCheckBox* box) {
    // A check box toggled this way changes before doAction returns, so the cases check the result
    // without waiting. It emits toggled and not clicked, so the options have to listen to the
    // former.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

}  // namespace

class RecordInputOptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void keepsTheChoicesInTheBox();
    void passesTheChoicesToTheRecorder_data();
    void passesTheChoicesToTheRecorder();
    void disablesBothOnWaylandWithTheReason();
    void hidesTypingWhileAPasswordFieldHasTheFocus();
};

void RecordInputOptionsTest::cleanup() {
    // Qt Test runs cleanup() after each case and each data row, also after a failure, so the
    // backend chosen by one case does not reach the next.
    qunsetenv("TANDREL_CAPTURE_BACKEND");
}

void RecordInputOptionsTest::keepsTheChoicesInTheBox() {
    AppSession session;
    {
        // The inner scope destroys this tab before the settings are read again, so what is found
        // afterwards comes from the box and not from live widgets.
        RecorderView tab;
        RecordInputOptions* options = tab.inputOptions();
        QVERIFY(options);
        // Nothing shown until chosen; typing only with keys, and with its warning.
        QVERIFY(!options->clicksBox()->isChecked());
        QVERIFY(!options->keysBox()->isChecked());
        QVERIFY(!options->typingBox()->isChecked());
        QVERIFY(!options->typingBox()->isEnabled());
        QVERIFY(!options->clicksBox()->accessibleName().isEmpty());
        toggle(options->clicksBox());
        toggle(options->keysBox());
        QVERIFY(options->typingBox()->isEnabled());
        // The tab is not shown here, so isVisible() would be false either way; isHidden() tells
        // whether the warning itself was put away.
        QVERIFY(options->typingWarning()->isHidden());
        toggle(options->typingBox());
        QVERIFY(!options->typingWarning()->isHidden());
        // The warning must also reach those who cannot see the label.
        QVERIFY(options->typingBox()->accessibleDescription().contains("passwords"));
    }
    const RecordingInputSettings kept(StorageBox::open());
    QVERIFY(kept.clicks());
    QVERIFY(kept.keys());
    QVERIFY(kept.typing());
    RecorderView again;
    QVERIFY(again.inputOptions()->clicksBox()->isChecked());
    QVERIFY(again.inputOptions()->typingBox()->isChecked());
    // Keys off takes typing with it.
    toggle(again.inputOptions()->keysBox());
    QVERIFY(!again.inputOptions()->typingBox()->isEnabled());
    // Switching keys off clears typing in the box as well, so it does not return by itself when
    // keys are switched on again.
    QVERIFY(!RecordingInputSettings(StorageBox::open()).typing());
}

void RecordInputOptionsTest::passesTheChoicesToTheRecorder_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("clicks");
    QTest::addColumn<bool>("keys");
    QTest::addColumn<bool>("typing");
    QTest::newRow("nothing kept") << QByteArray() << false << false << false;
    QTest::newRow("clicks") << QByteArray(R"({"clicks": true})") << true << false << false;
    // Typing counts only together with keys: the stored true is read as false because keys is
    // false.
    QTest::newRow("typing without keys")
        << QByteArray(R"({"keys": false, "typing": true})") << false << false << false;
    QTest::newRow("all") << QByteArray(R"({"clicks": true, "keys": true, "typing": true})")
                         << true << true << true;
    // A text or a number is not converted to a boolean, so neither "yes" nor 1 switches anything
    // on.
    QTest::newRow("not booleans") << QByteArray(R"({"clicks": "yes", "keys": 1})") << false
                                  << false << false;
    QTest::newRow("not an object") << QByteArray(R"([true])") << false << false << false;
}

void RecordInputOptionsTest::passesTheChoicesToTheRecorder() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, clicks);
    QFETCH(bool, keys);
    QFETCH(bool, typing);
    AppSession session;
    StorageBox& box = StorageBox::open();
    // An empty row stands for a box nothing was written to; empty text is not JSON and could not
    // be parsed.
    if (!stored.isEmpty()) {
        box.write(QString::fromLatin1(RecordingInputSettings::kBoxKey),
                  Json::parse(stored.toStdString()));
    }
    QVariantMap arguments;
    RecordingInputSettings(box).addTo(arguments);
    // toBool() gives false for a missing entry as well, so a false row accepts both an absent
    // argument and an explicit false.
    QCOMPARE(arguments.value(recorder_key::kShowClicks).toBool(), clicks);
    QCOMPARE(arguments.value(recorder_key::kShowKeys).toBool(), keys);
    QCOMPARE(arguments.value(recorder_key::kShowTyping).toBool(), typing);
}

void RecordInputOptionsTest::disablesBothOnWaylandWithTheReason() {
    // Set before the session and the tab are built, so both start with this backend in place.
    qputenv("TANDREL_CAPTURE_BACKEND", "portal");
    AppSession session;
    // Clicks and keys are stored as true, so unchecked boxes below show that the backend overrules
    // them and not merely that nothing was chosen.
    RecordingInputSettings(StorageBox::open()).save(true, true, false);
    RecorderView tab;
    RecordInputOptions* options = tab.inputOptions();
    for (QCheckBox* box : {options->clicksBox(), options->keysBox()}) {
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
        QVERIFY2(box->toolTip().contains("Wayland"), qPrintable(box->toolTip()));
        QVERIFY(box->accessibleDescription().contains("Wayland"));
    }
    // The kept choices wait for an X11 session.
    QVERIFY(RecordingInputSettings(StorageBox::open()).clicks());
}

void RecordInputOptionsTest::hidesTypingWhileAPasswordFieldHasTheFocus() {
    AppSession session;
    RecorderView tab;
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* password = new QLineEdit(&window);
    // The echo mode is what sets this field apart; the other one is a plain field of the same
    // window.
    password->setEchoMode(QLineEdit::Password);
    password->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No window manager activates it on the test server.
    QApplication::setActiveWindow(&window);
    password->setFocus();
    QTRY_VERIFY(TypingPrivacy::hidden());
    // Moving to the plain field must lift the guard again, or typing would stay hidden for the
    // rest of the recording.
    name->setFocus();
    QTRY_VERIFY(!TypingPrivacy::hidden());
}

// Check boxes and fields are widgets, so a full QApplication is created.
QTEST_MAIN(RecordInputOptionsTest)
#include "record_input_options_test.moc"
