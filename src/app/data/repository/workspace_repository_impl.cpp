#include "app/data/repository/workspace_repository_impl.h"

#include "app/data/data_layer.h"

namespace tandrel {

WorkspaceRepositoryImpl::WorkspaceRepositoryImpl()
    : remote_(findDataLayer<WorkspaceRemoteDataSource>("WorkspaceRemoteDataSource")) {}

QCoro::Task<GetWorkspaceResponse> WorkspaceRepositoryImpl::getWorkspace(GetWorkspaceParams params) {
    // The copy keeps the source alive for the whole call.
    auto remote = remote_;
    co_return co_await remote->getWorkspace(std::move(params));
}

QCoro::Task<SelectWorkspaceResponse> WorkspaceRepositoryImpl::selectWorkspace(
    SelectWorkspaceParams params) {
    // The copy keeps the source alive for the whole call.
    auto remote = remote_;
    co_return co_await remote->selectWorkspace(std::move(params));
}

}  // namespace tandrel
