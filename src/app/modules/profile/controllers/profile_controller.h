#pragma once

#include <memory>

#include "app/core/base/base_controller.h"
#include "app/data/model/response/profile_user.h"
#include "app/data/repository/auth_repository.h"
#include "app/data/repository/profile_repository.h"
#include "platform/storage_box.h"

namespace tandrel {

// The member's profile (from the service, or offline from the cache) and sign-out.
class ProfileController : public BaseController {
    Q_OBJECT
  public:
    ProfileController();

    // Empty email, name and user type until a profile has loaded.
    const ProfileUser& user() const { return user_; }

    void getProfile();
    void logout();

  signals:
    void userChanged();

  private:
    void _handleProfileResponseSuccess(const GetProfileResponse& response);

    StorageBox& box_;
    std::shared_ptr<ProfileRepository> profileRepository_;
    std::shared_ptr<AuthRepository> authRepository_;
    ProfileUser user_;
};

}  // namespace tandrel
