#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/response/get_profile_response.h"

namespace tandrel {

// The member's profile from the last cached answer.
class ProfileLocalDataSource {
  public:
    virtual ~ProfileLocalDataSource() = default;
    virtual QCoro::Task<GetProfileResponse> getProfile() = 0;
};

}  // namespace tandrel
