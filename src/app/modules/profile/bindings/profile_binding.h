/*
 * Declares the static step that registers the profile page's controller.
 */
#pragma once

namespace tandrel {

class ProfileBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
