#pragma once

#include <memory>

#include "app/core/base/searchable_list_controller.h"
#include "app/data/model/response/sections.h"
#include "app/data/repository/project_repository.h"

namespace tandrel {

// The sections of one project with their search.
class SectionController : public SearchableListController<Sections> {
    Q_OBJECT
  public:
    SectionController();

    // Always loads anew, dropping the answer of any earlier project still on its way.
    void getSectionListModal(const QString& projectId);
    // The sections of the project named by the current route's argument.
    void getSectionList();
    const std::vector<Sections>& sectionList() const { return shownItems(); }

  protected:
    void load() override { getSectionList(); }
    bool matches(const Sections& section, const QString& lowerQuery) const override {
        return section.name.toLower().contains(lowerQuery);
    }

  private:
    Fetch fetchFor(const QString& projectId) const;

    std::shared_ptr<ProjectRepository> repository_;
};

}  // namespace tandrel
