#pragma once

#include <QString>

namespace tandrel {

// The program's reverse-DNS id: the name of its desktop entry, icon, metainfo, session-bus name
// and autostart entry, and the application id the window system sees.
class AppIdentity {
public:
    static QString desktopId();
};

}  // namespace tandrel
