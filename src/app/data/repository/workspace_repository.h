/*
 * Abstract interface for listing the member's organizations and selecting one, whatever source is
 * behind it.
 */
#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/get_workspace_params.h"
#include "app/data/model/request/select_workspace_params.h"
#include "app/data/model/response/get_workspace_response.h"
#include "app/data/model/response/select_workspace_response.h"

namespace tandrel {

// The member's organizations and the selection of one.
class WorkspaceRepository {
  public:
    virtual ~WorkspaceRepository() = default;
    virtual QCoro::Task<GetWorkspaceResponse> getWorkspace(GetWorkspaceParams params) = 0;
    // The organization is chosen by params.id, which the remote source puts into the request path.
    virtual QCoro::Task<SelectWorkspaceResponse> selectWorkspace(SelectWorkspaceParams params) = 0;
};

}  // namespace tandrel
