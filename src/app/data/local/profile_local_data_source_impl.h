#pragma once

#include "app/data/local/profile_local_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// The last profile answer cached under "profile", rebuilt with the network path's parser.
class ProfileLocalDataSourceImpl : public BaseRemoteSource, public ProfileLocalDataSource {
  public:
    QCoro::Task<GetProfileResponse> getProfile() override;
};

}  // namespace tandrel
