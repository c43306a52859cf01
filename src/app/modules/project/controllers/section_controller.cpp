#include "app/modules/project/controllers/section_controller.h"

#include "app/bindings/data_layer.h"
#include "platform/router.h"

namespace tandrel {

SectionController::SectionController()
    : repository_(findDataLayer<ProjectRepository>("ProjectRepository")) {}

SearchableListController<Sections>::Fetch SectionController::fetchFor(
    const QString& projectId) const {
    auto repository = repository_;
    return [repository, projectId]() -> QCoro::Task<std::vector<Sections>> {
        co_return (co_await repository->getSection(GetSectionParams{projectId})).sections;
    };
}

void SectionController::getSectionListModal(const QString& projectId) {
    fetchAfresh(fetchFor(projectId));
}

void SectionController::getSectionList() {
    fetchIfIdle(fetchFor(Router::instance().currentArguments().toString()));
}

}  // namespace tandrel
