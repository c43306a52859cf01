#pragma once

namespace tandrel {

// "/notif" and "/main-tab": the notification hub and its four feeds, one-shot.
class NotifBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
