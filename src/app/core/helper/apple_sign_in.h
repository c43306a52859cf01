#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "app/core/helper/apple_id_credential.h"

namespace tandrel {

// The platform's Sign in with Apple facility (macOS only). Asks for the e-mail and full-name
// scopes; throws when the member cancels or the platform refuses.
class AppleSignIn {
  public:
    virtual ~AppleSignIn() = default;
    virtual bool isAvailable() const = 0;
    virtual QCoro::Task<AppleIdCredential> getAppleIDCredential() = 0;

    // The facility in use; tests put a fake in its place.
    static std::shared_ptr<AppleSignIn> current();
    static void setCurrent(std::shared_ptr<AppleSignIn> facility);
};

}  // namespace tandrel
