#pragma once

#include "app/core/helper/apple_sign_in.h"

namespace tandrel {

// Where the system has no Sign in with Apple: every request fails.
class UnavailableAppleSignIn : public AppleSignIn {
  public:
    bool isAvailable() const override { return false; }
    QCoro::Task<AppleIdCredential> getAppleIDCredential() override;
};

}  // namespace tandrel
