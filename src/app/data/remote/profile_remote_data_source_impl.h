#pragma once

#include "app/data/remote/profile_remote_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// The profile from the service; a body that parses is cached whole under "profile".
class ProfileRemoteDataSourceImpl : public BaseRemoteSource, public ProfileRemoteDataSource {
  public:
    static constexpr const char* kCacheKey = "profile";

    QCoro::Task<GetProfileResponse> getProfile(GetProfileParams params) override;
};

}  // namespace tandrel
