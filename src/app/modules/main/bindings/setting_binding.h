/*
 * Declares the static entry point that registers the settings controller.
 */
#pragma once

namespace tandrel {

class SettingBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
