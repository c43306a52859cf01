#pragma once

#include <QString>

#include "platform/connectivity.h"

namespace tandrel {

// What the kernel's routing tables say about the machine's connection: none without a default
// route on a working interface, otherwise the kind of interface the preferred default route
// leaves through. Reads /proc/net and /sys/class/net (the roots are parameters for tests).
// When the tables can't be read it answers ethernet: a request that then fails reports itself,
// while a wrong "offline" would hide the service from the member.
class NetworkState {
public:
    static ConnectivityResult read(const QString& procRoot = QStringLiteral("/proc"),
                                   const QString& sysRoot = QStringLiteral("/sys"));
};

}  // namespace tandrel
