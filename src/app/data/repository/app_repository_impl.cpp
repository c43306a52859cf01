#include "app/data/repository/app_repository_impl.h"

#include "app/data/data_layer.h"

namespace tandrel {

AppRepositoryImpl::AppRepositoryImpl()
    : remote_(findDataLayer<AppRemoteDataSource>("AppRemoteDataSource")) {}

QCoro::Task<CheckUpdateResponse> AppRepositoryImpl::checkUpdate() {
    // The copy keeps the source alive for the whole call.
    auto remote = remote_;
    co_return co_await remote->checkUpdate();
}

}  // namespace tandrel
