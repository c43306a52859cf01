#include "app/modules/project/controllers/section_controller.h"

#include "app/data/data_layer.h"
#include "platform/router.h"

namespace tandrel {

SectionController::SectionController()
    : repository_(findDataLayer<ProjectRepository>("ProjectRepository")) {}

namespace {

// A plain coroutine, not a capturing lambda: its arguments live in its own frame. The request
// is named before the await: GCC 12 destroys a braced temporary of a co_await expression twice.
QCoro::Task<std::vector<Sections>> fetchSections(std::shared_ptr<ProjectRepository> repository,
                                                 QString projectId) {
    GetSectionParams params{std::move(projectId)};
    GetSectionResponse response = co_await repository->getSection(std::move(params));
    co_return std::move(response.sections);
}

}  // namespace

SearchableListController<Sections>::Fetch SectionController::fetchFor(
    const QString& projectId) const {
    return [repository = repository_, projectId] { return fetchSections(repository, projectId); };
}

void SectionController::getSectionListModal(const QString& projectId) {
    fetchAfresh(fetchFor(projectId));
}

void SectionController::getSectionList() {
    fetchIfIdle(fetchFor(Router::instance().currentArguments().toString()));
}

}  // namespace tandrel
