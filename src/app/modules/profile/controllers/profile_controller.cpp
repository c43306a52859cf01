/*
 * Asks the repositories for the profile and for sign-out, and acts on their answers in callbacks.
 * getProfile() leads to a stored user and userChanged(), on which views read user() again, while
 * logout() leads to the session reset. Both callbacks hold a QPointer, because the controller may
 * be gone when the answer arrives.
 */
#include "app/modules/profile/controllers/profile_controller.h"

#include <stdexcept>

#include "app/core/helper/session_reset.h"
#include "app/data/data_layer.h"

namespace tandrel {

ProfileController::ProfileController()
    : box_(StorageBox::open()),
      profileRepository_(findDataLayer<ProfileRepository>("ProfileRepository")),
      authRepository_(findDataLayer<AuthRepository>("AuthRepository")) {}

void ProfileController::getProfile() {
    QPointer<ProfileController> guard(this);
    callDataService<GetProfileResponse>(profileRepository_->getProfile(GetProfileParams{}),
                                        [guard](const GetProfileResponse& response) {
                                            if (guard) {
                                                guard->_handleProfileResponseSuccess(response);
                                            }
                                        });
}

void ProfileController::_handleProfileResponseSuccess(const GetProfileResponse& response) {
    // An answer without a user leaves the old one in place and sends no signal.
    if (!response.user) {
        throw std::invalid_argument("the profile answer has no \"user\"");
    }
    // Stored before the signal, since slots read user() at once.
    user_ = *response.user;
    emit userChanged();
}

void ProfileController::logout() {
    QPointer<ProfileController> guard(this);
    StorageBox* box = &box_;
    callDataService<LogoutResponse>(authRepository_->logout(), [guard, box](const LogoutResponse&) {
        if (guard) {
            SessionReset::signOut(*box);
        }
    });
}

}  // namespace tandrel
