/*
 * Passes presign requests to the remote source found at construction.
 */
#include "app/data/repository/file_repository_impl.h"

#include "app/data/data_layer.h"

namespace tandrel {

FileRepositoryImpl::FileRepositoryImpl()
    : remote_(findDataLayer<FileRemoteDataSource>("FileRemoteDataSource")) {}

QCoro::Task<PresignResponse> FileRepositoryImpl::presign(PresignParams params) {
    // Keeps the source alive if the repository is destroyed mid-call.
    auto remote = remote_;
    co_return co_await remote->presign(std::move(params));
}

}  // namespace tandrel
