/*
 * Checks how the machine's connection is classified, how an override replaces that answer, and how
 * route changes are announced. The classification rows build a throwaway tree with FakeSystem,
 * write route tables and interface folders into it, and hand its proc and sys paths to
 * NetworkState::read, so the result does not hang on the host's own network. The last two tests
 * use the real system instead: one compares Connectivity with a live read, the other adds and
 * removes a loopback address and counts the RouteWatch signals.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/connectivity.h"
#include "platform/net/network_state.h"
#include "platform/net/route_watch.h"

using namespace tandrel;

// Lets the enum travel as a QVariant in the test data columns. The macro specialises a Qt
// template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(tandrel::ConnectivityResult)

namespace {

// A /proc and /sys of our own: "route" lines for /proc/net/route (after its header), "ipv6"
// lines for /proc/net/ipv6_route, and per interface the files of /sys/class/net/NAME.
struct FakeSystem {
    // Deleted with its contents when the FakeSystem goes out of scope, so no data row sees files
    // of the row before.
    QTemporaryDir root;

    QString proc() const { return root.filePath(QStringLiteral("proc")); }
    QString sys() const { return root.filePath(QStringLiteral("sys")); }

    void write(const QString& path, const QByteArray& text) const {
        // The parent folders come first, because opening a QFile for writing does not create them.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // QVERIFY returns from this helper only: the test is marked as failed, but the caller runs
        // on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void routes(const QByteArray& ipv4, const QByteArray& ipv6 = {}) const {
        write(proc() + "/net/route",
              "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n" + ipv4);
        // Written even when ipv6 is empty, so that the table exists and has no routes. A missing
        // table gives a different answer, see unreadableTablesCountAsConnected.
        write(proc() + "/net/ipv6_route", ipv6);
    }
    void device(const QString& name, const QByteArray& type, const QByteArray& state,
                const QByteArray& uevent = {}, const QStringList& extras = {}) const {
        const QString dir = sys() + "/class/net/" + name;
        write(dir + "/type", type + "\n");
        write(dir + "/operstate", state + "\n");
        write(dir + "/uevent", "INTERFACE=" + name.toLatin1() + "\n" + uevent);
        for (const QString& extra : extras) {
            // Extras are made as folders, tun_flags too, so they can count only by existing, not
            // by content.
            QDir().mkpath(dir + "/" + extra);
        }
    }
};

// One line of /proc/net/route, with addresses in hex as a little-endian machine prints them:
// 010200C0 is 192.0.2.1. Zero for both destination and mask makes it a default route. The lowest
// bit of the flags says that the route is up: set in 0003, clear in 0002.
QByteArray ipv4Default(const char* iface, int metric, const char* flags = "0003") {
    return QByteArray(iface) + "\t00000000\t010200C0\t" + flags + "\t0\t0\t" + QByteArray::number(metric) +
           "\t00000000\t0\t0\t0\n";
}
const QByteArray kIpv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const QByteArray kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
// Destination and prefix length are zero as in a default route, but the up bit is clear in
// 00200200 and the device is lo.
const QByteArray kIpv6LoopbackReject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

}  // namespace

class NetworkStateTest : public QObject {
    Q_OBJECT
private slots:
    void classification_data() {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<ConnectivityResult>("expected");
        QTest::newRow("wired default route") << ipv4Default("eth0", 100) << QByteArray() << ConnectivityResult::ethernet;
        QTest::newRow("wifi by its wireless folder") << ipv4Default("wlan0", 600) << QByteArray() << ConnectivityResult::wifi;
        QTest::newRow("wifi by DEVTYPE") << ipv4Default("wlp2s0", 600) << QByteArray() << ConnectivityResult::wifi;
        QTest::newRow("only a subnet route") << kIpv4Subnet << QByteArray() << ConnectivityResult::none;
        QTest::newRow("default route not up") << ipv4Default("eth0", 100, "0002") << QByteArray() << ConnectivityResult::none;
        QTest::newRow("default route on a link that is down") << ipv4Default("eth1", 100) << QByteArray() << ConnectivityResult::none;
        // tun0 wins with metric 50 against 600 although its line comes second, so the order of
        // lines must not decide.
        QTest::newRow("lowest metric wins: VPN over wifi")
            << ipv4Default("wlan0", 600) + ipv4Default("tun0", 50) << QByteArray() << ConnectivityResult::vpn;
        QTest::newRow("WireGuard") << ipv4Default("wg0", 10) << QByteArray() << ConnectivityResult::vpn;
        // eth1 has the better metric, 10, but is down; the search has to go on to wlan0 instead of
        // ending at none.
        QTest::newRow("preferred link down, next one used")
            << ipv4Default("eth1", 10) + ipv4Default("wlan0", 600) << QByteArray() << ConnectivityResult::wifi;
        QTest::newRow("IPv6 only") << kIpv4Subnet << kIpv6Default << ConnectivityResult::ethernet;
        QTest::newRow("loopback reject route is no way out") << QByteArray() << kIpv6LoopbackReject << ConnectivityResult::none;
        QTest::newRow("mobile broadband") << ipv4Default("wwan0", 700) << QByteArray() << ConnectivityResult::mobile;
        QTest::newRow("bluetooth tethering") << ipv4Default("bnep0", 700) << QByteArray() << ConnectivityResult::bluetooth;
        QTest::newRow("no sysfs entry (container)") << ipv4Default("veth9", 0) << QByteArray() << ConnectivityResult::ethernet;
        QTest::newRow("unknown kind counts as wired") << ipv4Default("ib0", 0) << QByteArray() << ConnectivityResult::ethernet;
        QTest::newRow("name leaving the folder is ignored") << ipv4Default("../../x", 0) << QByteArray() << ConnectivityResult::none;
        QTest::newRow("garbage lines") << QByteArray("\x01\x02 zz\n\n\t\t\n") << QByteArray("not a route\n") << ConnectivityResult::none;
    }

    void classification() {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(ConnectivityResult, expected);
        FakeSystem fake;
        fake.routes(ipv4, ipv6);
        // The interfaces are the same for each row, and the routes pick among them. Type 1 alone
        // cannot mean wired, since wlan0, wlp2s0 and bnep0 have it too. The state "unknown" of
        // tun0, wg0 and wwan0 must not rule a link out the way "down" does for eth1.
        fake.device("eth0", "1", "up");
        fake.device("eth1", "1", "down");
        fake.device("wlan0", "1", "up", {}, {"wireless"});
        fake.device("wlp2s0", "1", "up", "DEVTYPE=wlan\n");
        fake.device("tun0", "65534", "unknown", {}, {"tun_flags"});
        fake.device("wg0", "65534", "unknown", "DEVTYPE=wireguard\n");
        fake.device("wwan0", "65534", "unknown", "DEVTYPE=wwan\n");
        fake.device("bnep0", "1", "up", "DEVTYPE=bluetooth\n");
        fake.device("ib0", "32", "up");
        fake.write(fake.root.filePath("x/operstate"), "up\n");
        QVERIFY(NetworkState::read(fake.proc(), fake.sys()) == expected);
    }

    void unreadableTablesCountAsConnected() {
        QTemporaryDir empty;
        // Neither folder exists here. Tables that cannot be read say nothing about the network, so
        // the answer is ethernet, while tables that are readable but empty give none.
        QVERIFY(NetworkState::read(empty.filePath("proc"), empty.filePath("sys")) == ConnectivityResult::ethernet);
    }

    void monitorAnswersWhatTheTablesSay() {
        auto& connectivity = Connectivity::instance();
        // The instance is shared by the whole process, so any override is cleared before the first
        // comparison, and before the spy starts counting.
        connectivity.setOverride(std::nullopt);
        QVERIFY(connectivity.current() == NetworkState::read());
        QSignalSpy changed(&connectivity, &Connectivity::changed);
        connectivity.setOverride(ConnectivityResult::none);
        QVERIFY(connectivity.current() == ConnectivityResult::none);
        connectivity.setOverride(std::nullopt);
        // One signal for setting the override and one for lifting it. No event loop runs in
        // between, so both have to be emitted within setOverride.
        QCOMPARE(changed.count(), 2);
        QVERIFY(connectivity.current() == NetworkState::read());
    }

    // A new address is a change the kernel announces; needs the right to add one.
    void watchHearsTheKernel() {
        RouteWatch watch;
        QVERIFY(watch.isWatching());
        QSignalSpy changed(&watch, &RouteWatch::changed);
        const QString address = QStringLiteral("127.77.%1.%2/32")
                                    .arg(QCoreApplication::applicationPid() % 250)
                                    .arg(QCoreApplication::applicationPid() / 250 % 250 + 1);
        // A missing ip program also gives a non-zero result, so the test is skipped then too.
        if (QProcess::execute(QStringLiteral("ip"), {"addr", "add", address, "dev", "lo"}) != 0) {
            QSKIP("no right to change a network address here");
        }
        QProcess::execute(QStringLiteral("ip"), {"addr", "del", address, "dev", "lo"});
        QVERIFY(changed.wait(RouteWatch::kSettleMs + 2000));
        // Waits two more settle times after the first signal, so that a second one for the removal
        // would be caught by the count.
        QTest::qWait(RouteWatch::kSettleMs * 2);
        QCOMPARE(changed.count(), 1);  // adding and removing: one burst, one signal
    }
};

QTEST_GUILESS_MAIN(NetworkStateTest)
#include "network_state_test.moc"
