/*
 * Declares the ProjectRepository that forwards to a single remote source.
 */
#pragma once

#include <memory>

#include "app/data/remote/project_remote_data_source.h"
#include "app/data/repository/project_repository.h"

namespace tandrel {

class ProjectRepositoryImpl : public ProjectRepository {
  public:
    ProjectRepositoryImpl();
    QCoro::Task<GetProjectResponse> getProject(GetProjectParams params) override;
    QCoro::Task<GetSectionResponse> getSection(GetSectionParams params) override;
    QCoro::Task<void> createTask(CreateTaskParams params) override;

  private:
    // Set at construction; each method takes its own copy before awaiting, so a call can outlast
    // this object.
    std::shared_ptr<ProjectRemoteDataSource> remote_;
};

}  // namespace tandrel
