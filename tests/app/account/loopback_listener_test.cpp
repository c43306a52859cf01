// The OAuth redirect listener reached the ways a browser may reach "localhost".
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <future>

#include "app/core/helper/loopback_listener.h"

using namespace tandrel;

namespace {

// Sends one request line to the listener and returns the status line of its answer.
QByteArray requestStatus(const QString& host, quint16 port, const QByteArray& target) {
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(5000)) {
        // The reason is returned in place of a status line, so the comparison in the test fails
        // and shows it.
        return "not connected: " + socket.errorString().toUtf8();
    }
    socket.write("GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QByteArray answer;
    // One read may bring part of a line, so chunks are gathered until the first line break;
    // "HTTP/1.1 200 OK\r\n..." is then cut to its first 15 bytes.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(5000)) {
        answer += socket.readAll();
    }
    return answer.left(answer.indexOf("\r\n"));
}

// The listener answers from this thread's event loop, so the client runs beside it.
QByteArray statusOf(const QString& host, quint16 port, const QByteArray& target) {
    // requestStatus blocks while it waits, so it gets a thread of its own, with copies of the
    // arguments.
    auto answer = std::async(std::launch::async, requestStatus, host, port, target);
    QDeadlineTimer deadline(15000);
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           !deadline.hasExpired()) {
        // Without this the listener could not accept or answer, and the client would wait until it
        // timed out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return answer.get();
}

}  // namespace

class LoopbackListenerTest : public QObject {
    Q_OBJECT
  private slots:
    void redirectArrivesOverEveryLoopbackAddress_data() {
        QTest::addColumn<QString>("host");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
        QTest::newRow("localhost") << "localhost";
    }
    void redirectArrivesOverEveryLoopbackAddress() {
        QFETCH(QString, host);
        // Port 0 asks for any free port; the attempt merely finds out whether ::1 can be bound.
        if (host == "::1" && !QTcpServer().listen(QHostAddress::LocalHostIPv6, 0)) {
            QSKIP("this system has no IPv6 loopback");
        }
        LoopbackListener listener(QStringLiteral("/callback"), QStringLiteral("s1"));
        QVERIFY(listener.open());
        QSignalSpy finished(&listener, &LoopbackListener::finished);

        // A state other than "s1" is refused without ending the wait: finished stays silent and
        // the listener still takes the next request.
        QCOMPARE(statusOf(host, listener.port(), "/callback?code=c&state=other"),
                 QByteArray("HTTP/1.1 400 Bad Request"));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(statusOf(host, listener.port(), "/callback?code=c+d&state=s1"),
                 QByteArray("HTTP/1.1 200 OK"));
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(finished[0][0].toBool());
        const auto parameters = finished[0][1].value<QMap<QString, QString>>();
        // The plus sign in a query stands for a space, so "c+d" arrives as "c d".
        QCOMPARE(parameters.value("code"), QStringLiteral("c d"));
    }
};

// Sockets need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(LoopbackListenerTest)
#include "loopback_listener_test.moc"
