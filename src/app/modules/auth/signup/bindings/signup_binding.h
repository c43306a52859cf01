/*
 * Entry point for registering what the sign-up screen needs.
 */
#pragma once

namespace tandrel {

class SignupBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
