/*
 * Reduces the current connectivity result to a yes or no on each call, with any result not listed
 * counting as offline.
 */
#include "app/data/connection.h"

#include "platform/connectivity.h"

namespace tandrel {

bool Connection::isConnected() {
    switch (Connectivity::instance().current()) {
        case ConnectivityResult::mobile:
        case ConnectivityResult::wifi:
        case ConnectivityResult::ethernet:
        case ConnectivityResult::vpn:
            return true;
        default:
            return false;
    }
}

}  // namespace tandrel
