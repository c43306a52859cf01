#pragma once

#include <memory>

#include "app/data/remote/app_remote_data_source.h"
#include "app/data/repository/app_repository.h"

namespace tandrel {

// Forwards every call to the remote data source unchanged.
class AppRepositoryImpl : public AppRepository {
  public:
    AppRepositoryImpl();
    QCoro::Task<CheckUpdateResponse> checkUpdate() override;

  private:
    std::shared_ptr<AppRemoteDataSource> remote_;
};

}  // namespace tandrel
