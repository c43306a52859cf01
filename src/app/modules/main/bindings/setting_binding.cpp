/*
 * Registers the settings controller as re-creatable, so that it can be looked up by type.
 */
#include "app/modules/main/bindings/setting_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/main/controllers/setting_controller.h"

namespace tandrel {

void SettingBinding::dependencies() {
    registerController<SettingController>(/*recreatable=*/true);
}

}  // namespace tandrel
