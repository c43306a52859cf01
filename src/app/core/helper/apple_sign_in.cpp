/*
 * Holds the process-wide sign-in facility in a function-local static, created on first use, so
 * that current() returns a non-null pointer even after setCurrent() was given null.
 */
#include "app/core/helper/apple_sign_in.h"

#include "app/core/helper/unavailable_apple_sign_in.h"

namespace tandrel {

namespace {
std::shared_ptr<AppleSignIn>& slot() {
    static std::shared_ptr<AppleSignIn> facility = std::make_shared<UnavailableAppleSignIn>();
    return facility;
}
}  // namespace

std::shared_ptr<AppleSignIn> AppleSignIn::current() {
    return slot();
}

void AppleSignIn::setCurrent(std::shared_ptr<AppleSignIn> facility) {
    slot() = facility ? std::move(facility) : std::make_shared<UnavailableAppleSignIn>();
}

}  // namespace tandrel
