#pragma once

namespace tandrel {

class Connection {
public:
    // True for mobile, Wi-Fi, Ethernet and VPN; false for none, Bluetooth and other.
    static bool isConnected();
};

}  // namespace tandrel
