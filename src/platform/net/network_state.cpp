/*
 * Picks the interface that carries the machine's traffic and names its kind. The default routes of
 * the IPv4 and IPv6 tables go into one list, sorted by metric, and the first route whose interface
 * is usable decides the answer. Everything about an interface is then read from its folder under
 * the sysfs root. Nothing is kept between calls, so each read sees the tables as they are at that
 * moment.
 */
#include "platform/net/network_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>

namespace tandrel {

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT
constexpr int kArpNone = 65534;            // ARPHRD_NONE: tun, WireGuard

struct DefaultRoute {
    QString interface;
    quint64 metric;
};

// Null means the file could not be opened, which read() tells apart from a table without routes. A
// final newline leaves an empty last line, and the field counts checked later drop it.
std::optional<QList<QByteArray>> lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll().split('\n');
}

// Folds tabs and padding into single spaces first, so no empty fields shift the column numbers.
QList<QByteArray> fields(const QByteArray& line) { return line.simplified().split(' '); }

// /proc/net/route: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
void addIpv4(const QList<QByteArray>& table, std::vector<DefaultRoute>& routes) {
    // Row 0 holds the column titles; the IPv6 table has none.
    for (qsizetype i = 1; i < table.size(); ++i) {
        const QList<QByteArray> f = fields(table[i]);
        if (f.size() < 8 || f[1] != "00000000" || f[7] != "00000000") {
            continue;
        }
        bool ok = false;
        const unsigned flags = f[3].toUInt(&ok, 16);
        // Decimal here but hexadecimal in the IPv6 table: "600" and "00000258" are the same
        // metric.
        const quint64 metric = f[6].toULongLong();
        if (ok && (flags & kRouteUp) && !(flags & kRouteReject)) {
            routes.push_back({QString::fromLatin1(f[0]), metric});
        }
    }
}

// /proc/net/ipv6_route: dest plen src plen nexthop metric refcnt use flags iface (hex numbers).
void addIpv6(const QList<QByteArray>& table, std::vector<DefaultRoute>& routes) {
    static const QByteArray anyAddress(32, '0');
    for (const QByteArray& line : table) {
        const QList<QByteArray> f = fields(line);
        if (f.size() < 10 || f[0] != anyAddress || f[1] != "00") {
            continue;
        }
        bool flagsOk = false;
        bool metricOk = false;
        const unsigned flags = f[8].toUInt(&flagsOk, 16);
        const quint64 metric = f[5].toULongLong(&metricOk, 16);
        // A default entry on loopback leads nowhere outside the machine, so it must not count as a
        // connection.
        if (flagsOk && metricOk && (flags & kRouteUp) && !(flags & kRouteReject) && f[9] != "lo") {
            routes.push_back({QString::fromLatin1(f[9]), metric});
        }
    }
}

QByteArray attribute(const QString& device, const char* name) {
    QFile file(device + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

bool usable(const QString& device) {
    // A missing state file reads as empty and counts as usable; "down" or "dormant" makes read()
    // try the next route.
    const QByteArray state = attribute(device, "operstate");
    // "unknown" is what tun devices and many drivers report while working.
    return state.isEmpty() || state == "up" || state == "unknown";
}

ConnectivityResult kindOf(const QString& device, const QString& name) {
    const QByteArray uevent = attribute(device, "uevent");
    const auto devtype = [&](const char* type) {
        // The value must end at a newline or at the end of the text, so "wlan" doesn't match a
        // longer name. The second test is needed because attribute() trims the last newline.
        return uevent.contains(QByteArray("DEVTYPE=") + type + '\n') ||
               uevent.endsWith(QByteArray("DEVTYPE=") + type);
    };
    if (devtype("wlan") || QFileInfo::exists(device + QStringLiteral("/wireless")) ||
        QFileInfo::exists(device + QStringLiteral("/phy80211"))) {
        return ConnectivityResult::wifi;
    }
    if (devtype("wwan")) {
        return ConnectivityResult::mobile;
    }
    if (devtype("bluetooth") || name.startsWith(QLatin1String("bnep"))) {
        return ConnectivityResult::bluetooth;
    }
    if (devtype("wireguard") || QFileInfo::exists(device + QStringLiteral("/tun_flags")) ||
        attribute(device, "type").toInt() == kArpNone) {
        return ConnectivityResult::vpn;
    }
    // Wired, bridges, PPP and whatever else carries the default route.
    return ConnectivityResult::ethernet;
}

}  // namespace

ConnectivityResult NetworkState::read(const QString& procRoot, const QString& sysRoot) {
    const auto ipv4 = lines(procRoot + QStringLiteral("/net/route"));
    const auto ipv6 = lines(procRoot + QStringLiteral("/net/ipv6_route"));
    if (!ipv4 && !ipv6) {
        return ConnectivityResult::ethernet;
    }
    // IPv4 routes go in first and the sort is stable, so on equal metrics the IPv4 interface is
    // tried first.
    std::vector<DefaultRoute> routes;
    if (ipv4) {
        addIpv4(*ipv4, routes);
    }
    if (ipv6) {
        addIpv6(*ipv6, routes);
    }
    // The kernel prefers the lowest metric; that interface is the one traffic leaves through.
    std::stable_sort(routes.begin(), routes.end(),
                     [](const DefaultRoute& a, const DefaultRoute& b) { return a.metric < b.metric; });
    const QDir devices(sysRoot + QStringLiteral("/class/net"));
    for (const DefaultRoute& route : routes) {
        // Interface names come from the kernel's tables; never let one walk out of the folder.
        if (route.interface.isEmpty() || route.interface.contains(QLatin1Char('/')) ||
            route.interface.startsWith(QLatin1Char('.'))) {
            continue;
        }
        const QString device = devices.filePath(route.interface);
        // With eth0 at metric 100 and wlan0 at 600, eth0 answers; if eth0 is down, wlan0 does.
        if (usable(device)) {
            return kindOf(device, route.interface);
        }
    }
    return ConnectivityResult::none;
}

}  // namespace tandrel
