/*
 * Fits the project list into the searchable list base, which gets load() to start a fetch and
 * matches() to filter. Callers read the result through projectList().
 */
#pragma once

#include <memory>

#include "app/core/base/searchable_list_controller.h"
#include "app/data/model/response/projects.h"
#include "app/data/repository/project_repository.h"

namespace tandrel {

// The workspace's projects with their search.
class ProjectController : public SearchableListController<Projects> {
    Q_OBJECT
  public:
    ProjectController();

    void getProjectList();
    const std::vector<Projects>& projectList() const { return shownItems(); }

  protected:
    void load() override { getProjectList(); }
    // Only the name is lowered here, so the query must arrive in lower case: "web" finds
    // "Website", "Web" would not.
    bool matches(const Projects& project, const QString& lowerQuery) const override {
        return project.name.toLower().contains(lowerQuery);
    }

  private:
    std::shared_ptr<ProjectRepository> repository_;
};

}  // namespace tandrel
