/*
 * Builds the full-page project picker: a PagedList of ItemProject rows over the controller's
 * projectList, whose tap callback leaves the route with the chosen project.
 */
#include "app/modules/project/views/project_view.h"

#include "app/core/widget/custom_app_bar.h"
#include "app/core/widget/paged_list.h"
#include "app/data/data_layer.h"
#include "app/modules/project/controllers/project_controller.h"
#include "app/modules/project/widget/item_project.h"
#include "platform/router.h"

namespace tandrel {

// The base class is built before controller_, so the controller is looked up twice.
ProjectView::ProjectView(QWidget* parent)
    : BaseView(findController<ProjectController>().get(), parent),
      controller_(findController<ProjectController>()) {
    setAccessibleName(QStringLiteral("Select Project"));
    setAppBar(new CustomAppBar(QStringLiteral("Select Project")));
    list_ = PagedList::of<ItemProject>(
        controller_, &ProjectController::projectList,
        std::function<void(const Projects&)>([](const Projects& chosen) {
            // fromValue relies on the Q_DECLARE_METATYPE of Projects in the header.
            Router::instance().back(QVariant::fromValue(chosen));
        }),
        QStringLiteral("No projects"));
    list_->setAccessibleName(QStringLiteral("Projects"));
    setBody(list_);
    controller_->getProjectList();
}

}  // namespace tandrel
