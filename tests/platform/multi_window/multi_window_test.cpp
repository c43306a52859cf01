// The multi-window facility across real processes: frames and messages reach their windows,
// a sender waits for the handler, peers without this run's secret are refused, and a
// sub-window that dies only removes itself.
#include <QCoro/QCoroTask>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QThread>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <optional>

#include "platform/multi_window.h"
#include "platform/multi_window_channel.h"

using namespace tandrel;

namespace {

// A copy of one call, so that it can be examined after the handler has returned; from is the
// sender's window id.
struct Received {
    QString method;
    Json arguments;
    qint64 from;
};

// Every message the main window receives, in order; "slow" keeps it busy for 300 ms and is
// acted on only when `takesSlow`.
class Inbox {
  public:
    // The handler captures this, so the Inbox must stay where it is while installed. Installing it
    // replaces whatever handler the shared MultiWindow had.
    Inbox() {
        MultiWindow::instance().setMethodHandler(
            [this](const MultiWindow::MethodCall& call, qint64 from) {
                messages.push_back({call.method, call.arguments, from});
                // Sleeping blocks the main thread, so no answer can leave before 300 ms have
                // passed. The message is stored first, and is thus kept even when the sender gives
                // up or the call isn't taken.
                if (call.method == "slow") {
                    QThread::msleep(300);
                    return takesSlow;
                }
                return true;
            });
    }
    // MultiWindow outlives the Inbox, so the handler that points to it has to go.
    ~Inbox() { MultiWindow::instance().setMethodHandler({}); }

    // Looks through everything received so far, so a message that came before the call is found at
    // once, and the earliest match wins. qWait runs the event loop, which lets the handler add
    // messages between two scans. Gives nullopt after the timeout.
    std::optional<Received> waitFor(const QString& method, int timeoutMs = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            for (const auto& message : messages) {
                if (message.method == method) {
                    return message;
                }
            }
            QTest::qWait(20);
        }
        return std::nullopt;
    }

    std::vector<Received> messages;
    // Must be set before the peer starts, as its "slow" may come as soon as the event loop runs.
    bool takesSlow = true;
};

// The script name goes into the launch JSON, which the peer gets as a command-line argument and
// uses to choose its behaviour.
qint64 startPeer(const char* script, Json launch = Json::object()) {
    launch["script"] = script;
    return MultiWindow::instance().createWindow(QString::fromStdString(launch.dump()));
}

// Signal 0 delivers nothing and only tests whether the process exists. An ended child that nobody
// has waited for still exists in this sense, so true also means that it has been reaped.
bool processGone(qint64 pid, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (::kill(pid_t(pid), 0) != 0) {
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

// The channel's framing: the body's length as four big-endian bytes, not counting themselves, then
// the body. "[1,2,3]" becomes 00 00 00 07 and its seven characters.
QByteArray frame(const QByteArray& body) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), bytes.data());
    return bytes + body;
}

}  // namespace

class MultiWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Comes before any window is created, so that every one runs the test peer. The build supplies
    // the macro as a string literal.
    void initTestCase() { MultiWindow::instance().setExecutable(QStringLiteral(MULTI_WINDOW_PEER)); }

    void frameCentreAndShowReachTheWindow() {
        Inbox inbox;
        auto& windows = MultiWindow::instance();
        const qint64 id = startPeer("report");
        QVERIFY(id > 0);
        // These follow the start without waiting for the peer to connect, so the test also covers
        // operations requested early.
        windows.setFrame(id, QRect(0, 0, 320, 200));
        windows.center(id);
        windows.show(id);
        const auto shown = inbox.waitFor("shown");
        QVERIFY(shown);
        QCOMPARE(shown->from, id);
        QCOMPARE(shown->arguments["width"].get<int>(), 320);
        QCOMPARE(shown->arguments["height"].get<int>(), 200);
        // Centred: no longer at the frame's own top-left corner.
        QVERIFY(shown->arguments["left"].get<int>() > 0 || shown->arguments["top"].get<int>() > 0);

        // The secret travels in the environment, never on the command line.
        const qint64 pid = shown->arguments["pid"].get<qint64>();
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QVERIFY(commandLine.open(QIODevice::ReadOnly));
        // /proc separates arguments with NUL and ends the last one with it too: program,
        // "multi_window", id, JSON and an empty part make five.
        const QList<QByteArray> parts = commandLine.readAll().split('\0');
        QCOMPARE(parts.at(1), QByteArray("multi_window"));
        QCOMPARE(parts.at(2), QByteArray::number(id));
        QCOMPARE(parts.at(3), QByteArray(R"({"script":"report"})"));
        QVERIFY(parts.size() <= 5);  // the trailing empty part after the last NUL

        windows.close(id);
        QVERIFY(processGone(pid));
    }

    void senderWaitsForTheLatestHandler() {
        auto& windows = MultiWindow::instance();
        std::vector<QString> replaced;
        // Installed only to be replaced; it must not hear a single message.
        windows.setMethodHandler(
            [&replaced](const MultiWindow::MethodCall& call, qint64) {
                replaced.push_back(call.method);
                return true;
            });
        Inbox inbox;  // installed later: the only one that hears
        // Watches from before the peer starts, because the peer closes itself and the signal may
        // come while the test still waits for "waited".
        QSignalSpy closed(&windows, &MultiWindow::windowClosed);
        const qint64 id = startPeer("send");
        const auto waited = inbox.waitFor("waited");
        QVERIFY(waited);
        QVERIFY(replaced.empty());
        QCOMPARE(inbox.messages.front().method, QStringLiteral("slow"));
        QCOMPARE(inbox.messages.front().arguments, Json("payload"));
        QCOMPARE(waited->arguments["outcome"], Json("handled"));
        // The peer measures this itself, from before its call to after the answer, so it includes
        // the handler's 300 ms.
        QVERIFY(waited->arguments["ms"].get<qint64>() >= 300);
        // wait() counts only new signals and would time out if the window had already closed.
        if (closed.isEmpty()) {
            QVERIFY(closed.wait(10000));
        }
        QCOMPARE(closed.first().first().toLongLong(), id);
    }

    void peersWithoutTheSecretAreDropped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("wrong secret")
            << frame(R"({"hello":{"id":1,"secret":"0000000000000000000000000000000000000000000000000000000000000000"}})");
        QTest::newRow("no secret") << frame(R"({"hello":{"id":1}})");
        QTest::newRow("a call first")
            << frame(R"({"call":{"seq":1,"method":"onUpload","arguments":{"path":"/etc/passwd","type":"CAPTURE"}}})");
        QTest::newRow("not json") << frame("onUpload /etc/passwd");
        QTest::newRow("not an object") << frame("[1,2,3]");
        // The header announces one byte more than allowed, but only 1024 bytes follow, so the
        // refusal has to rest on the announced length alone.
        QByteArray oversized(4, Qt::Uninitialized);
        qToBigEndian<quint32>(quint32(MultiWindowChannel::kMaxFrameBytes + 1), oversized.data());
        QTest::newRow("oversized") << oversized + QByteArray(1024, 'x');
        // Sends nothing after connecting, so only a time limit on the main window's side can end
        // the connection.
        QTest::newRow("silent") << QByteArray();
    }
    void peersWithoutTheSecretAreDropped() {
        QFETCH(QByteArray, bytes);
        Inbox inbox;
        const qint64 warmup = startPeer("idle");  // makes the main window listen
        QVERIFY(inbox.waitFor("pid"));
        QLocalSocket socket;
        socket.connectToServer(MultiWindow::instance().serverName());
        QVERIFY(socket.waitForConnected(5000));
        if (!bytes.isEmpty()) {
            socket.write(bytes);
            socket.flush();
        }
        QSignalSpy gone(&socket, &QLocalSocket::disconnected);
        // Being dropped shows as a disconnect on this end, and ten seconds must be enough for the
        // silent row too.
        QVERIFY(gone.wait(10000));
        QCOMPARE(int(inbox.messages.size()), 1);  // only the warm-up peer's own message
        MultiWindow::instance().close(warmup);
        // Waits for the warm-up process to end, so that rows don't pile up running peers.
        QVERIFY(processGone(inbox.messages.front().arguments["pid"].get<qint64>()));
    }

    void aKilledWindowLeavesTheMainWindowWorking() {
        Inbox inbox;
        auto& windows = MultiWindow::instance();
        QSignalSpy closed(&windows, &MultiWindow::windowClosed);
        const qint64 victim = startPeer("idle");
        const auto pid = inbox.waitFor("pid");
        QVERIFY(pid);
        ::kill(pid_t(pid->arguments["pid"].get<qint64>()), SIGKILL);
        // SIGKILL gives the peer no chance to say goodbye, so the main window has to notice the
        // loss by itself.
        QVERIFY(closed.wait(10000));
        QCOMPARE(closed.first().first().toLongLong(), victim);
        QVERIFY(!windows.isWindowConnected(victim));
        // Operations for the dead window go nowhere; the next window works as before.
        windows.show(victim);
        // The call ends with a definite outcome instead of waiting for a window that can't answer.
        QCOMPARE(QCoro::waitFor(windows.invokeMethod(victim, "ping", Json())),
                 CallOutcome::unreachable);
        startPeer("send");
        const auto waited = inbox.waitFor("waited");
        QVERIFY(waited);
        QCOMPARE(waited->arguments["outcome"], Json("handled"));
    }

    // The sender learns whether the main window acted on its call, and gives up on one that
    // does not answer within its deadline.
    void senderLearnsHowItsCallEnded_data() {
        QTest::addColumn<bool>("takes");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("taken") << true << 30000 << "handled";
        QTest::newRow("heard and not taken") << false << 30000 << "unhandled";
        // 100 ms run out while the handler still sleeps its 300. The peer then raises its deadline
        // to 30 s before it sends "waited", so that this report gets through to the busy main
        // window.
        QTest::newRow("no answer within the deadline") << true << 100 << "timedOut";
    }
    void senderLearnsHowItsCallEnded() {
        QFETCH(bool, takes);
        QFETCH(int, deadlineMs);
        QFETCH(QString, outcome);
        Inbox inbox;
        inbox.takesSlow = takes;
        startPeer("send", Json{{"deadline_ms", deadlineMs}});
        const auto waited = inbox.waitFor("waited");
        QVERIFY(waited);
        QCOMPARE(waited->arguments["outcome"], Json(toStd(outcome)));
    }

    // A window that never connects is not kept for the rest of the run.
    void aWindowThatNeverConnectsIsForgotten() {
        auto& windows = MultiWindow::instance();
        // The short deadline is in force only while this window is created; it goes back to two
        // minutes right after, so that peers started later have time to connect.
        windows.setConnectDeadline(std::chrono::milliseconds(300));
        QSignalSpy closed(&windows, &MultiWindow::windowClosed);
        const qint64 id = startPeer("silent");
        windows.setConnectDeadline(std::chrono::minutes(2));
        QVERIFY(id > 0);
        // Earlier windows may still be closing; this one must be among the closed.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(closed.begin(), closed.end(),
                                             [id](const QList<QVariant>& args) {
                                                 return args.first().toLongLong() == id;
                                             }),
                                 10000);
        // Once forgotten, the id behaves like that of a window that has died.
        QCOMPARE(QCoro::waitFor(windows.invokeMethod(id, "ping", Json())), CallOutcome::unreachable);
    }
};

QTEST_MAIN(MultiWindowTest)
#include "multi_window_test.moc"
