/*
 * Forwards project, section and task calls to the remote source found at construction, with no
 * connection check of its own.
 */
#include "app/data/repository/project_repository_impl.h"

#include "app/data/data_layer.h"

namespace tandrel {

ProjectRepositoryImpl::ProjectRepositoryImpl()
    : remote_(findDataLayer<ProjectRemoteDataSource>("ProjectRemoteDataSource")) {}

QCoro::Task<GetProjectResponse> ProjectRepositoryImpl::getProject(GetProjectParams params) {
    // The copy lives in the coroutine frame, so the source survives if the repository is destroyed
    // while the call is suspended.
    auto remote = remote_;
    co_return co_await remote->getProject(std::move(params));
}

QCoro::Task<GetSectionResponse> ProjectRepositoryImpl::getSection(GetSectionParams params) {
    auto remote = remote_;
    co_return co_await remote->getSection(std::move(params));
}

QCoro::Task<void> ProjectRepositoryImpl::createTask(CreateTaskParams params) {
    auto remote = remote_;
    co_await remote->createTask(std::move(params));
}

}  // namespace tandrel
