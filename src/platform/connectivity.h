#pragma once

#include <QObject>
#include <optional>

namespace tandrel {

enum class ConnectivityResult { none, mobile, wifi, ethernet, vpn, bluetooth, other };

// The connectivity monitor over QNetworkInformation. Where the system offers no backend the
// machine counts as connected by Ethernet: a request that then fails reports itself.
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

    std::optional<ConnectivityResult> override_;
    bool backendLoaded_ = false;
};

}  // namespace tandrel
