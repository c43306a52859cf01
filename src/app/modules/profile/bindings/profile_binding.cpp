/*
 * Makes ProfileController available to findController(), which ProfileView relies on when it is
 * built.
 */
#include "app/modules/profile/bindings/profile_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/profile/controllers/profile_controller.h"

namespace tandrel {

void ProfileBinding::dependencies() {
    registerController<ProfileController>(/*recreatable=*/false);
}

}  // namespace tandrel
