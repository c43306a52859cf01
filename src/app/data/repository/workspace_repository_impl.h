#pragma once

#include <memory>

#include "app/data/remote/workspace_remote_data_source.h"
#include "app/data/repository/workspace_repository.h"

namespace tandrel {

// Forwards every call to the remote data source unchanged.
class WorkspaceRepositoryImpl : public WorkspaceRepository {
  public:
    WorkspaceRepositoryImpl();
    QCoro::Task<GetWorkspaceResponse> getWorkspace(GetWorkspaceParams params) override;
    QCoro::Task<SelectWorkspaceResponse> selectWorkspace(SelectWorkspaceParams params) override;

  private:
    std::shared_ptr<WorkspaceRemoteDataSource> remote_;
};

}  // namespace tandrel
