/*
 * Answers what kind of network connection the machine has and signals when that changes. On Linux
 * the answer is cached in system_ and renewed when the route watch reports a change; elsewhere
 * each question goes to QNetworkInformation. A pinned override_ takes precedence over both, and
 * system changes are then not signalled until it is lifted.
 */
#include "platform/connectivity.h"

#ifdef Q_OS_LINUX
#include "platform/net/network_state.h"
#include "platform/net/route_watch.h"
#else
#include <QNetworkInformation>
#endif

namespace tandrel {

Connectivity& Connectivity::instance() {
    // Made on first use and never deleted, so its destructor does not run during static
    // destruction at exit.
    static Connectivity* connectivity = new Connectivity;
    return *connectivity;
}

#ifdef Q_OS_LINUX

Connectivity::Connectivity() : routes_(new RouteWatch(this)), system_(NetworkState::read()) {
    connect(routes_, &RouteWatch::changed, this, &Connectivity::refresh);
}

void Connectivity::refresh() {
    const ConnectivityResult now = NetworkState::read();
    // A routing change often leaves the answer as it was; listeners hear only of a different one.
    if (now == system_) {
        return;
    }
    // Stored even while an override is pinned, so that lifting it gives the present state and not
    // the one from before.
    system_ = now;
    if (!override_) {
        emit changed(now);
    }
}

ConnectivityResult Connectivity::fromSystem() const {
    // Without the watch nothing would tell us of a change: read the tables each time instead.
    return routes_->isWatching() ? system_ : NetworkState::read();
}

#else

Connectivity::Connectivity() {
    // Asks for a backend that knows both features first. With reachability alone the medium stays
    // unknown, and a connected machine is then reported as ethernet.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability |
                                                    QNetworkInformation::Feature::TransportMedium)) {
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    if (auto* info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, &Connectivity::refresh);
        connect(info, &QNetworkInformation::transportMediumChanged, this, &Connectivity::refresh);
    }
}

void Connectivity::refresh() {
    // Nothing is cached here, so two signals in a row may carry the same result.
    if (!override_) {
        emit changed(fromSystem());
    }
}

ConnectivityResult Connectivity::fromSystem() const {
    auto* info = QNetworkInformation::instance();
    // No backend could be loaded: count as connected.
    if (!info) {
        return ConnectivityResult::ethernet;
    }
    switch (info->reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
            return ConnectivityResult::none;
        case QNetworkInformation::Reachability::Unknown:
            // Backends that can't tell (no NetworkManager) must not strand the member offline.
            return ConnectivityResult::ethernet;
        // Local, Site and Online all count as connected; the medium below decides the kind, so
        // Site over WiFi gives wifi.
        default:
            break;
    }
    switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet:
            return ConnectivityResult::ethernet;
        case QNetworkInformation::TransportMedium::WiFi:
            return ConnectivityResult::wifi;
        case QNetworkInformation::TransportMedium::Cellular:
            return ConnectivityResult::mobile;
        case QNetworkInformation::TransportMedium::Bluetooth:
            return ConnectivityResult::bluetooth;
        default:
            return ConnectivityResult::ethernet;
    }
}

#endif

ConnectivityResult Connectivity::current() const { return override_ ? *override_ : fromSystem(); }

void Connectivity::setOverride(std::optional<ConnectivityResult> result) {
    override_ = result;
    // Sent even when the result is the same as before. With nullopt it carries the system's
    // answer.
    emit changed(current());
}

}  // namespace tandrel
