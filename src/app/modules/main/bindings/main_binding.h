#pragma once

namespace tandrel {

// "/main": every controller of the main window, all re-creatable.
class MainBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
