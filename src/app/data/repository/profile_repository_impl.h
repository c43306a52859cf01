#pragma once

#include <memory>

#include "app/data/local/profile_local_data_source.h"
#include "app/data/remote/profile_remote_data_source.h"
#include "app/data/repository/profile_repository.h"

namespace tandrel {

// Connected: the service (which refreshes the cache); otherwise the cached answer.
class ProfileRepositoryImpl : public ProfileRepository {
  public:
    ProfileRepositoryImpl();
    QCoro::Task<GetProfileResponse> getProfile(GetProfileParams params) override;

  private:
    std::shared_ptr<ProfileRemoteDataSource> remote_;
    std::shared_ptr<ProfileLocalDataSource> local_;
};

}  // namespace tandrel
