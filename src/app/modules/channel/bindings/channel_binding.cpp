/*
 * Registers the conversation controller; the bare false is the recreatable flag of
 * registerController.
 */
#include "app/modules/channel/bindings/channel_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/channel/controllers/channel_controller.h"

namespace tandrel {

void ChannelBinding::dependencies() { registerController<ChannelController>(false); }

}  // namespace tandrel
