#include "app/modules/project/controllers/project_controller.h"

#include "app/data/data_layer.h"

namespace tandrel {

ProjectController::ProjectController()
    : repository_(findDataLayer<ProjectRepository>("ProjectRepository")) {}

namespace {

// A plain coroutine with the request named before the await (GCC 12 destroys a braced
// temporary of a co_await expression twice).
QCoro::Task<std::vector<Projects>> fetchProjects(std::shared_ptr<ProjectRepository> repository) {
    GetProjectParams params;
    GetProjectResponse response = co_await repository->getProject(std::move(params));
    co_return std::move(response.projects);
}

}  // namespace

void ProjectController::getProjectList() {
    fetchIfIdle([repository = repository_] { return fetchProjects(repository); });
}

}  // namespace tandrel
