#pragma once

namespace tandrel {

// "/channel": the conversation controller, one-shot (the main window's stays when registered).
class ChannelBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
