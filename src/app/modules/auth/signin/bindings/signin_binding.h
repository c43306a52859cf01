/*
 * Declares the static entry point that registers the sign-in controller.
 */
#pragma once

namespace tandrel {

class SigninBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
