#pragma once

#include <QObject>

#include "platform/connectivity.h"

namespace tandrel {

// Tells the member when the network goes away and when it comes back, once per change.
class ConnectivityNotifier : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityNotifier(QObject* parent = nullptr);
    void handle(ConnectivityResult result);
    bool isOnline() const { return online_; }

private:
    bool online_ = true;
};

}  // namespace tandrel
