/*
 * Fails each Apple sign-in request through its task.
 */
#include "app/core/helper/unavailable_apple_sign_in.h"

#include <stdexcept>

namespace tandrel {

QCoro::Task<AppleIdCredential> UnavailableAppleSignIn::getAppleIDCredential() {
    throw std::runtime_error("Sign in with Apple is not available on this system");
    // Never reached, but it makes this a coroutine: the exception surfaces where the task is
    // awaited.
    co_return AppleIdCredential{};
}

}  // namespace tandrel
