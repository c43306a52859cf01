/*
 * Asks the application object for its X11 interface, yielding null while no such object exists.
 */
#include "platform/window/x11_connection.h"

#include <QGuiApplication>

namespace tandrel {

xcb_connection_t* qtX11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace tandrel
