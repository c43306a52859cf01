#pragma once

#include <xcb/xcb.h>

namespace tandrel {

// The X connection Qt's xcb platform opened for this process, or null on any other platform.
xcb_connection_t* qtX11Connection();

}  // namespace tandrel
