#include "app/data/repository/profile_repository_impl.h"

#include "app/bindings/data_layer.h"
#include "app/core/utils/connection.h"

namespace tandrel {

ProfileRepositoryImpl::ProfileRepositoryImpl()
    : remote_(findDataLayer<ProfileRemoteDataSource>("ProfileRemoteDataSource")),
      local_(findDataLayer<ProfileLocalDataSource>("ProfileLocalDataSource")) {}

QCoro::Task<GetProfileResponse> ProfileRepositoryImpl::getProfile(GetProfileParams params) {
    if (Connection::isConnected()) {
        auto remote = remote_;
        co_return co_await remote->getProfile(std::move(params));
    }
    auto local = local_;
    co_return co_await local->getProfile();
}

}  // namespace tandrel
