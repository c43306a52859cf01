#pragma once

#include <memory>

#include "screenrecorder/method_channel.h"

namespace tandrel {

// The screen recorder's method channel "screenrecorder", one for the process: registered with
// the main window's bindings, looked up by whoever records.
class RecorderChannelBinding {
  public:
    static void dependencies();
    static std::shared_ptr<MethodChannel> channel();
};

}  // namespace tandrel
