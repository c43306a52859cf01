/*
 * Chooses on each call between the service and the cached profile.
 */
#include "app/data/repository/profile_repository_impl.h"

#include "app/data/connection.h"
#include "app/data/data_layer.h"

namespace tandrel {

ProfileRepositoryImpl::ProfileRepositoryImpl()
    : remote_(findDataLayer<ProfileRemoteDataSource>("ProfileRemoteDataSource")),
      local_(findDataLayer<ProfileLocalDataSource>("ProfileLocalDataSource")) {}

QCoro::Task<GetProfileResponse> ProfileRepositoryImpl::getProfile(GetProfileParams params) {
    // Checked once: a remote call that throws after this point does not fall back to the cache.
    if (Connection::isConnected()) {
        auto remote = remote_;
        co_return co_await remote->getProfile(std::move(params));
    }
    // The cached read takes no params, so they play no part offline.
    auto local = local_;
    co_return co_await local->getProfile();
}

}  // namespace tandrel
