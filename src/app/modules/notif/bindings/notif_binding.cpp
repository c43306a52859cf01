#include "app/modules/notif/bindings/notif_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/notif/controllers/notif_controller.h"

namespace tandrel {

void NotifBinding::dependencies() {
    registerController<NotifController>(false);
    registerController<NotifMentionController>(false);
    registerController<NotifProjectController>(false);
    registerController<NotifPriorityController>(false);
    registerController<NotifAcknowledgeController>(false);
}

}  // namespace tandrel
