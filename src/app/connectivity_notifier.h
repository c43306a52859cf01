#pragma once

#include <QObject>
#include <optional>

#include "platform/connectivity.h"

namespace tandrel {

// Tells the member when the network goes away and when it comes back, once per change. The
// first state is a change too: a start without a network says so, a start with one says nothing.
class ConnectivityNotifier : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityNotifier(QObject* parent = nullptr);
    // Follows the monitor from now on, starting with its present state.
    void watch(Connectivity& monitor);
    void handle(ConnectivityResult result);
    bool isOnline() const { return online_.value_or(true); }

private:
    std::optional<bool> online_;
};

}  // namespace tandrel
