#include "app/modules/project/controllers/project_controller.h"

#include "app/bindings/data_layer.h"

namespace tandrel {

ProjectController::ProjectController()
    : repository_(findDataLayer<ProjectRepository>("ProjectRepository")) {}

void ProjectController::getProjectList() {
    auto repository = repository_;
    fetchIfIdle([repository]() -> QCoro::Task<std::vector<Projects>> {
        co_return (co_await repository->getProject(GetProjectParams{})).projects;
    });
}

}  // namespace tandrel
