#include <qcoro/qcorotask.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>

#include "pattern_window.h"
#include "platform/capture/region_screen_window.h"
#include "platform/capture/screen_capture.h"
#include "platform/shortcuts/x11_global_shortcuts.h"

using tandrel::CaptureMode;
using tandrel::RegionScreenWindow;
using tandrel::ScreenCapture;
using tandrel::ShortcutState;
using tandrel::X11GlobalShortcuts;
using tandrel::test::PatternWindow;

namespace {

const QRect kPattern(300, 200, 400, 300);

const QList<std::pair<QString, QKeySequence>> kDefaults = {
    {"region", QKeySequence(Qt::Key_Print)},
    {"window", QKeySequence(Qt::ALT | Qt::Key_Print)},
    {"screen", QKeySequence(Qt::SHIFT | Qt::Key_Print)},
    {"record", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
};

// Runs xdotool (XTest) while the event loop goes on; false when it failed.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start("xdotool", arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Another program on the same X server.
class OtherClient {
  public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection_); }

    // Grabs the key with the modifiers; true when the server let it.
    bool grab(xcb_keycode_t keycode, uint16_t modifiers = 0) {
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool grabbed = error == nullptr;
        free(error);
        return grabbed;
    }

    // Print's key code on the server's keyboard map.
    xcb_keycode_t printKeycode() {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (mapping) {
            const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
            const int total = xcb_get_keyboard_mapping_keysyms_length(mapping);
            for (int i = 0; i < total && !found; ++i) {
                if (keysyms[i] == 0xff61) {
                    found = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
                }
            }
            free(mapping);
        }
        return found;
    }

    void ungrab(xcb_keycode_t keycode) {
        xcb_ungrab_key(connection_, keycode, root_, 0);
        xcb_flush(connection_);
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

RegionScreenWindow* openOverlay() {
    RegionScreenWindow* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<RegionScreenWindow*>(widget);
                    window && window->isVisible()) {
                    found = window;
                }
            }
            return found && QTest::qWaitForWindowExposed(found, 100);
        },
        5000);
    return shown ? found : nullptr;
}

}  // namespace

class GlobalShortcutsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == "xcb", "needs the X server");
        pattern_ = std::make_unique<PatternWindow>(kPattern);
        pattern_->show();
        QVERIFY(QTest::qWaitForWindowExposed(pattern_.get()));
        QTest::qWait(200);
    }

    void cleanupTestCase() { pattern_.reset(); }

    void init() {
        pattern_->show();
        pattern_->raise();
        QTest::qWait(100);
    }

    void pressesReachTheProgramWhateverTheLockKeys_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Print") << QStringList{"Print"} << "region";
        QTest::newRow("Shift+Print") << QStringList{"shift+Print"} << "screen";
        QTest::newRow("Alt+Print") << QStringList{"alt+Print"} << "window";
        QTest::newRow("Ctrl+Shift+R") << QStringList{"ctrl+shift+r"} << "record";
        QTest::newRow("Print with Caps Lock on")
            << QStringList{"Caps_Lock", "Print", "Caps_Lock"} << "region";
        QTest::newRow("Print with Num Lock on")
            << QStringList{"Num_Lock", "Print", "Num_Lock"} << "region";
        QTest::newRow("Shift+Print with both locks on")
            << QStringList{"Caps_Lock", "Num_Lock", "shift+Print", "Num_Lock", "Caps_Lock"}
            << "screen";
    }

    void pressesReachTheProgramWhateverTheLockKeys() {
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        X11GlobalShortcuts shortcuts;
        QVERIFY(shortcuts.isAvailable());
        const auto states = shortcuts.grab(kDefaults);
        for (const auto& shortcut : kDefaults) {
            QCOMPARE(states.value(shortcut.first), ShortcutState::Active);
        }
        QSignalSpy activated(&shortcuts, &X11GlobalShortcuts::activated);
        QVERIFY(xdotool(QStringList{"key"} + keys));
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 3000);
        QCOMPARE(activated.first().first().toString(), expected);
    }

    void aKeyHeldByAnotherProgramIsReportedAndTheOthersWork() {
        auto other = std::make_unique<OtherClient>();
        const xcb_keycode_t print = other->printKeycode();
        QVERIFY(print != 0);
        QVERIFY(other->grab(print));
        X11GlobalShortcuts shortcuts;
        QSignalSpy activated(&shortcuts, &X11GlobalShortcuts::activated);
        auto states = shortcuts.grab(kDefaults);
        QCOMPARE(states.value("region"), ShortcutState::HeldByAnother);
        QCOMPARE(states.value("screen"), ShortcutState::Active);
        QCOMPARE(states.value("window"), ShortcutState::Active);
        // The signal may come while xdotool still runs: count, do not wait for a new one.
        QVERIFY(xdotool({"key", "shift+Print"}));
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 3000);
        QVERIFY(xdotool({"key", "alt+Print"}));
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 2, 3000);
        QCOMPARE(activated.at(0).first().toString(), QStringLiteral("screen"));
        QCOMPARE(activated.at(1).first().toString(), QStringLiteral("window"));

        // Once the other program lets go, grabbing again takes it.
        other->ungrab(print);
        states = shortcuts.grab(kDefaults);
        QCOMPARE(states.value("region"), ShortcutState::Active);
    }

    void grabsEndWithTheirOwner() {
        const xcb_keycode_t print = OtherClient().printKeycode();
        {
            X11GlobalShortcuts shortcuts;
            QCOMPARE(shortcuts.grab(kDefaults).value("region"), ShortcutState::Active);
            OtherClient other;
            QVERIFY(!other.grab(print));
        }
        OtherClient other;
        QVERIFY(other.grab(print));
        other.ungrab(print);
    }

    void offAndUnknownKeysAreSaidSo() {
        X11GlobalShortcuts shortcuts;
        const auto states = shortcuts.grab(
            {{"off", QKeySequence()}, {"unknown", QKeySequence(Qt::Key_Launch0)},
             {"first", QKeySequence(Qt::Key_Print)}, {"same", QKeySequence(Qt::Key_Print)}});
        QCOMPARE(states.value("off"), ShortcutState::Off);
        QCOMPARE(states.value("unknown"), ShortcutState::UnknownKey);
        QCOMPARE(states.value("first"), ShortcutState::Active);
        QCOMPARE(states.value("same"), ShortcutState::HeldByAnother);
    }

    // Print freezes the screen; what is cut is what was frozen, though the screen has changed.
    void printFreezesAndTheDraggedPartIsWritten_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("drag and Enter writes the frozen part") << true;
        QTest::newRow("Esc writes nothing") << false;
    }

    void printFreezesAndTheDraggedPartIsWritten() {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        const QString path = dir.filePath("shots/region.png");
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage before = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);

        X11GlobalShortcuts shortcuts;
        QCOMPARE(shortcuts.grab({{"region", QKeySequence(Qt::Key_Print)}}).value("region"),
                 ShortcutState::Active);
        ScreenCapture capture;
        std::optional<QCoro::Task<bool>> task;
        connect(&shortcuts, &X11GlobalShortcuts::activated, this,
                [&] { task.emplace(capture.capture(path, CaptureMode::Region)); });
        QVERIFY(xdotool({"key", "Print"}));
        RegionScreenWindow* overlay = openOverlay();
        QVERIFY(overlay);

        // The screen changes under the overlay.
        pattern_->hide();
        QTest::qWait(200);

        const QRect dragged(kPattern.topLeft() + QPoint(50, 40), QSize(260, 180));
        const auto at = [](QPoint point) {
            return QStringList{QString::number(point.x()), QString::number(point.y())};
        };
        QVERIFY(xdotool(QStringList{"mousemove"} + at(dragged.topLeft()) + QStringList{"mousedown", "1", "mousemove"} +
                        at(dragged.center()) + QStringList{"mousemove"} +
                        at(dragged.topLeft() + QPoint(dragged.width(), dragged.height())) +
                        QStringList{"mouseup", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(overlay->selection(), dragged, 3000);
        QVERIFY(xdotool({"key", accept ? "Return" : "Escape"}));
        QVERIFY(QTest::qWaitFor([&] { return task && task->isReady(); }, 10000));
        QCOMPARE(QCoro::waitFor(*task), accept);
        if (!accept) {
            QVERIFY(!QFile::exists(path));
            QVERIFY(!QDir(dir.filePath("shots")).exists());
            return;
        }
        const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), dragged.size());
        QVERIFY(shot == before.copy(dragged));
        // And not what the screen shows now.
        const QImage now = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shot != now.copy(dragged));
    }

  private:
    std::unique_ptr<PatternWindow> pattern_;
};

QTEST_MAIN(GlobalShortcutsTest)
#include "tst_global_shortcuts.moc"
