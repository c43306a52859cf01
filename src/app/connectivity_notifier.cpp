/*
 * Turns connectivity results into notices. The monitor's signal and its present state both go
 * through handle, which compares each result with online_: unset, online or offline.
 */
#include "app/connectivity_notifier.h"

#include "platform/notices.h"

namespace tandrel {

ConnectivityNotifier::ConnectivityNotifier(QObject* parent) : QObject(parent) {}

void ConnectivityNotifier::watch(Connectivity& monitor) {
    connect(&monitor, &Connectivity::changed, this, &ConnectivityNotifier::handle);
    handle(monitor.current());
}

void ConnectivityNotifier::handle(ConnectivityResult result) {
    switch (result) {
        case ConnectivityResult::none:
            // An unset online_ differs from false as well, so a first result of none is reported,
            // while a repeated none is not.
            if (online_ != false) {
                online_ = false;
                Notices::instance().show(QStringLiteral("No internet connection"), QString(), Notices::kRed);
            }
            break;
        case ConnectivityResult::mobile:
        case ConnectivityResult::wifi:
        case ConnectivityResult::ethernet:
            // The results wifi, none, none, mobile give one red and one green notice.
            if (online_ == false) {
                Notices::instance().show(QStringLiteral("You are back online"), QString(), Notices::kGreen);
            }
            online_ = true;
            break;
        default:
            // VPN, Bluetooth and anything else say nothing about reachability on their own.
            break;
    }
}

}  // namespace tandrel
