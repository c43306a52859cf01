/*
 * Declares the HTTP-backed source for listing and selecting workspaces.
 */
#pragma once

#include "app/data/remote/workspace_remote_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// BaseRemoteSource brings in callApiWithErrorParser; the other base is the interface the
// repository holds.
class WorkspaceRemoteDataSourceImpl : public BaseRemoteSource, public WorkspaceRemoteDataSource {
  public:
    QCoro::Task<GetWorkspaceResponse> getWorkspace(GetWorkspaceParams params) override;
    QCoro::Task<SelectWorkspaceResponse> selectWorkspace(SelectWorkspaceParams params) override;
};

}  // namespace tandrel
