/*
 * Checks the JSON text that getWindowList returns for a known set of X11 windows. initTestCase()
 * creates the windows once, over a separate xcb connection plus one QWidget of this process, and
 * puts their ids into a ClientList that the tests share. The tests look windows up by a text key
 * whose id is kept in ids_. Order matters: isEmptyWithoutWindowManager() removes the client list
 * for good, so tests that need it must be declared before it.
 */
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <map>
#include <memory>

#include "client_list.h"
#include "foreign_window.h"
#include "hangup_display.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/screen_recorder_channel.h"

using tandrel::MethodResult;
using tandrel::ScreenRecorderChannel;
using tandrel::test::ClientList;
using tandrel::test::ForeignWindow;

class WindowListTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsClients_data();
    void listsClients();
    void writesTheWireShape();
    void isEmptyWithoutWindowManager();
    void reportsAMissingDisplay();
    void reportsADisplayThatHangsUp();

  private:
    // Answers an array that cannot pass the count check in listsClients() when the call or the
    // parsing fails.
    QJsonArray listedWindows();
    ForeignWindow& addForeign(const QString& key, bool mapped = true);

    // Must stay open as long as clients_ and foreign_ hold objects made with it.
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<ClientList> clients_;
    std::map<QString, std::unique_ptr<ForeignWindow>> foreign_;
    // Also holds the ids of the closed window and of this process's own window, so it can have
    // keys that foreign_ lacks.
    std::map<QString, xcb_window_t> ids_;
    std::unique_ptr<QWidget> ownWindow_;
};

ForeignWindow& WindowListTest::addForeign(const QString& key, bool mapped) {
    auto window = std::make_unique<ForeignWindow>(connection_, mapped);
    ids_[key] = window->id();
    // The map owns the window, so the reference stays valid until the entry is replaced or
    // cleanupTestCase() clears the map.
    return *(foreign_[key] = std::move(window));
}

void WindowListTest::initTestCase() {
    connection_ = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection_));
    clients_ = std::make_unique<ClientList>(connection_);
    const QByteArray host = QSysInfo::machineHostName().toLatin1();

    ForeignWindow& editor = addForeign("utf8 title");
    editor.setText("_NET_WM_NAME", "UTF8_STRING", "Résumé — draft");
    editor.setText("WM_NAME", "STRING", "legacy name");
    // WM_CLASS holds two strings, the instance and the class, each ended by a zero byte. The
    // explicit length keeps those zeros: 6 + 1 + 6 + 1 = 14.
    editor.setText("WM_CLASS", "STRING", QByteArray("editor\0Editor\0", 14));
    // A process id other than ours on this same machine, so the window must stay in the list.
    editor.setCardinal("_NET_WM_PID", 1);
    editor.setText("WM_CLIENT_MACHINE", "STRING", host);

    ForeignWindow& terminal = addForeign("latin-1 legacy title");
    // \xe9 is é in Latin-1 but not valid UTF-8 by itself, so decoding it the wrong way would spoil
    // the title.
    terminal.setText("WM_NAME", "STRING", "Caf\xe9 menu");
    terminal.setText("WM_CLASS", "STRING", QByteArray("xterm\0XTerm\0", 12));

    // Only the instance string is there, with its zero byte, so the application name has to fall
    // back to it.
    addForeign("instance name only").setText("WM_CLASS", "STRING", QByteArray("solo\0", 5));

    ForeignWindow& remote = addForeign("same pid on another machine");
    remote.setText("_NET_WM_NAME", "UTF8_STRING", "remote");
    // Our own process id together with a foreign host name: the id alone must not make the window
    // count as ours.
    remote.setCardinal("_NET_WM_PID", static_cast<uint32_t>(getpid()));
    remote.setText("WM_CLIENT_MACHINE", "STRING", "elsewhere.example");

    addForeign("not mapped", false).setText("_NET_WM_NAME", "UTF8_STRING", "hidden");
    ForeignWindow& dock = addForeign("dock");
    dock.setText("_NET_WM_NAME", "UTF8_STRING", "panel");
    dock.setAtom("_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK");
    // Destroyed at once, but its id stays in ids_ and so reaches the client list as a stale entry.
    addForeign("closed").destroy();

    ownWindow_ = std::make_unique<QWidget>();
    ownWindow_->setWindowTitle("Recorder's own window");
    ownWindow_->setGeometry(300, 300, 200, 100);
    ownWindow_->show();
    QVERIFY(QTest::qWaitForWindowExposed(ownWindow_.get()));
    ids_["own window"] = static_cast<xcb_window_t>(ownWindow_->winId());

    // Eight ids in the order of their keys, not of creation. Four of them must be left out: own
    // window, not mapped, dock and closed.
    QList<xcb_window_t> all;
    for (const auto& [key, id] : ids_) {
        all.append(id);
    }
    clients_->set(all);
}

void WindowListTest::cleanupTestCase() {
    ownWindow_.reset();
    // The objects made with the connection go before it is closed; left to the members' own
    // destruction, they would go after.
    clients_.reset();
    foreign_.clear();
    if (connection_) {
        xcb_disconnect(connection_);
    }
}

QJsonArray WindowListTest::listedWindows() {
    ScreenRecorderChannel channel;
    const MethodResult result = QCoro::waitFor(channel.invokeMethod("getWindowList"));
    if (!result.isSuccess() || result.value().typeId() != QMetaType::QString) {
        qWarning() << "getWindowList failed:" << result.error().code << result.error().message;
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(result.value().toString().toUtf8());
    // A marker element sets a wrong document apart from an empty list.
    return document.isArray() ? document.array() : QJsonArray{QJsonValue("not an array")};
}

void WindowListTest::listsClients_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("appName");

    QTest::newRow("_NET_WM_NAME before WM_NAME, class name as app")
        << "utf8 title" << true << "Résumé — draft"
        << "Editor";
    QTest::newRow("WM_NAME in Latin-1") << "latin-1 legacy title" << true << "Café menu"
                                        << "XTerm";
    QTest::newRow("instance name when no class") << "instance name only" << true << ""
                                                 << "solo";
    QTest::newRow("our pid on another machine") << "same pid on another machine" << true << "remote"
                                                << "";
    QTest::newRow("own window left out") << "own window" << false << ""
                                         << "";
    QTest::newRow("unmapped left out") << "not mapped" << false << ""
                                       << "";
    QTest::newRow("dock left out") << "dock" << false << ""
                                   << "";
    QTest::newRow("closed window left out") << "closed" << false << ""
                                            << "";
}

void WindowListTest::listsClients() {
    QFETCH(QString, key);
    QFETCH(bool, listed);
    QFETCH(QString, title);
    QFETCH(QString, appName);

    const QJsonArray windows = listedWindows();
    // Has to change along with initTestCase() when a window is added there that should be listed.
    QCOMPARE(windows.size(), 4);
    QJsonObject found;
    for (const QJsonValue& value : windows) {
        // `found` stays empty when no entry has the id, which is what the rows with listed = false
        // expect.
        if (value.toObject().value("windowID").toInteger() == ids_.at(key)) {
            found = value.toObject();
        }
    }
    QCOMPARE(!found.isEmpty(), listed);
    if (listed) {
        QCOMPARE(found.value("title").toString(), title);
        QCOMPARE(found.value("appName").toString(), appName);
    }
}

void WindowListTest::writesTheWireShape() {
    ScreenRecorderChannel channel;
    const MethodResult result = QCoro::waitFor(channel.invokeMethod("getWindowList"));
    QVERIFY(result.isSuccess());
    const QString text = result.value().toString();
    // Keys in the order of the record, the id as a bare integer.
    const QString expected =
        QString(R"({"windowID":%1,"title":"Résumé — draft","appName":"Editor"})")
            .arg(ids_.at("utf8 title"));
    // Compared as text because a parsed QJsonObject sorts its keys and would hide their order; it
    // would also hide how the id was written.
    QVERIFY2(text.contains(expected), qPrintable(text));
}

void WindowListTest::isEmptyWithoutWindowManager() {
    // Without a client list the answer is a successful empty array, not an error. The tests after
    // this one use displays of their own and do not miss the list.
    clients_->remove();
    ScreenRecorderChannel channel;
    const MethodResult result = QCoro::waitFor(channel.invokeMethod("getWindowList"));
    QVERIFY(result.isSuccess());
    QCOMPARE(result.value().toString(), QString("[]"));
}

void WindowListTest::reportsAMissingDisplay() {
    // No X server is expected at this display number, so connecting itself fails.
    ScreenRecorderChannel channel(":4711", nullptr);
    const MethodResult result = QCoro::waitFor(channel.invokeMethod("getWindowList"));
    QVERIFY(result.isError());
    QCOMPARE(result.error().code, QString(tandrel::recorder_error::kDisplayUnavailable));
}

void WindowListTest::reportsADisplayThatHangsUp() {
    // The connection opens, then the server leaves while the atoms are being interned.
    tandrel::test::HangupDisplay display;
    QVERIFY(display.isListening());
    ScreenRecorderChannel channel(display.name(), nullptr);
    // The call has to end with the same code as a missing display, even though the connection is
    // lost only after it was opened.
    const MethodResult result = QCoro::waitFor(channel.invokeMethod("getWindowList"));
    QVERIFY(result.isError());
    QCOMPARE(result.error().code, QString(tandrel::recorder_error::kDisplayUnavailable));
}

QTEST_MAIN(WindowListTest)
#include "tst_window_list.moc"
