#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/get_profile_params.h"
#include "app/data/model/response/get_profile_response.h"

namespace tandrel {

// The member's profile, from the service or, offline, the cache.
class ProfileRepository {
  public:
    virtual ~ProfileRepository() = default;
    virtual QCoro::Task<GetProfileResponse> getProfile(GetProfileParams params) = 0;
};

}  // namespace tandrel
