/*
 * Abstract interface for reading projects and their sections and for creating tasks, whatever
 * source is behind it.
 */
#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/create_task_params.h"
#include "app/data/model/request/get_project_params.h"
#include "app/data/model/request/get_section_params.h"
#include "app/data/model/response/get_project_response.h"
#include "app/data/model/response/get_section_response.h"

namespace tandrel {

class ProjectRepository {
  public:
    virtual ~ProjectRepository() = default;
    virtual QCoro::Task<GetProjectResponse> getProject(GetProjectParams params) = 0;
    // params.projectId names the project whose sections are read.
    virtual QCoro::Task<GetSectionResponse> getSection(GetSectionParams params) = 0;
    // Yields no value: the created task is not returned.
    virtual QCoro::Task<void> createTask(CreateTaskParams params) = 0;
};

}  // namespace tandrel
