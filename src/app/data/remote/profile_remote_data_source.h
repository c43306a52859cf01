#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/get_profile_params.h"
#include "app/data/model/response/get_profile_response.h"

namespace tandrel {

// The member's profile from the service.
class ProfileRemoteDataSource {
  public:
    virtual ~ProfileRemoteDataSource() = default;
    virtual QCoro::Task<GetProfileResponse> getProfile(GetProfileParams params) = 0;
};

}  // namespace tandrel
