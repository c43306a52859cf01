#include "platform/connectivity.h"

#include <QNetworkInformation>

namespace tandrel {

Connectivity& Connectivity::instance() {
    static Connectivity* connectivity = new Connectivity;
    return *connectivity;
}

Connectivity::Connectivity() {
    backendLoaded_ = QNetworkInformation::loadBackendByFeatures(
        QNetworkInformation::Feature::Reachability | QNetworkInformation::Feature::TransportMedium);
    if (!backendLoaded_) {
        backendLoaded_ = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    if (auto* info = QNetworkInformation::instance()) {
        auto notify = [this] {
            if (!override_) {
                emit changed(fromSystem());
            }
        };
        connect(info, &QNetworkInformation::reachabilityChanged, this, notify);
        connect(info, &QNetworkInformation::transportMediumChanged, this, notify);
    }
}

ConnectivityResult Connectivity::current() const { return override_ ? *override_ : fromSystem(); }

void Connectivity::setOverride(std::optional<ConnectivityResult> result) {
    override_ = result;
    emit changed(current());
}

ConnectivityResult Connectivity::fromSystem() const {
    auto* info = QNetworkInformation::instance();
    if (!info) {
        return ConnectivityResult::ethernet;
    }
    switch (info->reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
            return ConnectivityResult::none;
        case QNetworkInformation::Reachability::Unknown:
            // Backends that can't tell (no NetworkManager) must not strand the member offline.
            return ConnectivityResult::ethernet;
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

}  // namespace tandrel
