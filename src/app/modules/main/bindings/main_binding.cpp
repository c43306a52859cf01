/*
 * Registers the controllers the main window works with, each marked re-creatable. It belongs
 * before the building of widgets that look these controllers up by type, such as the share panel
 * with its channel and task controllers.
 */
#include "app/modules/main/bindings/main_binding.h"

#include "app/bindings/recorder_channel_binding.h"
#include "app/data/data_layer.h"
#include "app/modules/channel/controllers/channel_controller.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/controllers/main_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/project/controllers/create_task_controller.h"

namespace tandrel {

void MainBinding::dependencies() {
    registerController<MainController>(true);
    registerController<NotifController>(true);
    registerController<NotifMentionController>(true);
    registerController<NotifProjectController>(true);
    registerController<NotifPriorityController>(true);
    registerController<NotifAcknowledgeController>(true);
    registerController<FileController>(true);
    registerController<CaptureController>(true);
    registerController<RecorderController>(true);
    // Another binding adds its own registrations at this point of the sequence, so the list here
    // is not the full set.
    RecorderChannelBinding::dependencies();
    registerController<ChannelController>(true);
    registerController<CreateTaskController>(true);
}

}  // namespace tandrel
