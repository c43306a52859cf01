/*
 * Registers the controllers that the project, section and task pages share, so that
 * CreateTaskView, for one, can find its own by type.
 */
#include "app/modules/project/bindings/project_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/project/controllers/create_task_controller.h"
#include "app/modules/project/controllers/project_controller.h"
#include "app/modules/project/controllers/section_controller.h"

namespace tandrel {

void ProjectBinding::dependencies() {
    // The argument is the recreatable flag.
    registerController<ProjectController>(false);
    registerController<SectionController>(false);
    registerController<CreateTaskController>(false);
}

}  // namespace tandrel
