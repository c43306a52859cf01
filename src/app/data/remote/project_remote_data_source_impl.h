/*
 * Declares the HTTP-backed source of projects and sections, which also creates tasks.
 */
#pragma once

#include "app/data/remote/cached_list_source.h"
#include "app/data/remote/project_remote_data_source.h"

namespace tandrel {

// CachedListSource brings in the fetchList that both getters use; the other base is the interface
// the repository holds.
class ProjectRemoteDataSourceImpl : public CachedListSource, public ProjectRemoteDataSource {
  public:
    QCoro::Task<GetProjectResponse> getProject(GetProjectParams params) override;
    QCoro::Task<GetSectionResponse> getSection(GetSectionParams params) override;
    QCoro::Task<void> createTask(CreateTaskParams params) override;
};

}  // namespace tandrel
