#pragma once

#include <QObject>
#include <optional>

namespace tandrel {

enum class ConnectivityResult { none, mobile, wifi, ethernet, vpn, bluetooth, other };

class RouteWatch;

// The connectivity monitor. On Linux it reads the kernel's routing tables and listens to
// rtnetlink (NetworkState, RouteWatch): the same answer NetworkManager or GLib would give,
// without loading GIO and a D-Bus client into every start. Elsewhere it uses
// QNetworkInformation. Where the system can't tell, the machine counts as connected by
// Ethernet: a request that then fails reports itself.
class Connectivity : public QObject {
    Q_OBJECT
public:
    static Connectivity& instance();

    ConnectivityResult current() const;
    // Tests (and the demo) can pin the result; nullopt returns to the system's answer.
    void setOverride(std::optional<ConnectivityResult> result);

signals:
    void changed(tandrel::ConnectivityResult result);

private:
    Connectivity();
    ConnectivityResult fromSystem() const;

    void refresh();

    std::optional<ConnectivityResult> override_;
    RouteWatch* routes_ = nullptr;
    ConnectivityResult system_ = ConnectivityResult::ethernet;
};

}  // namespace tandrel
