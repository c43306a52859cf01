#pragma once

#include "platform/storage_box.h"

namespace tandrel {

// The local half of signing out, shared by every screen that offers it.
class SessionReset {
  public:
    static constexpr const char* kInitialPageKey = "initialPage";

    // Erases the box (the access token goes with it), opens "/signin" alone and records the
    // signed-out state, in this order.
    static void signOut(StorageBox& box = StorageBox::open());
    // Records the sign-in state.
    static void storeInitialPage(StorageBox& box, const QString& state);
};

}  // namespace tandrel
