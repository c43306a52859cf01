/*
 * Registers SelectWorkspaceController, which SelectWorkspaceView fetches with findController, so
 * this has to run first.
 */
#include "app/modules/workspace/bindings/workspace_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/workspace/controllers/select_workspace_controller.h"

namespace tandrel {

void WorkspaceBinding::dependencies() {
    registerController<SelectWorkspaceController>(/*recreatable=*/false);
}

}  // namespace tandrel
