/*
 * Registers, as recreatable, the recorder controller that the recording view looks up when it is
 * built.
 */
#include "app/modules/on_recording/bindings/on_recording_binding.h"

#include "app/data/data_layer.h"
#include "app/modules/main/controllers/recorder_controller.h"

namespace tandrel {

void OnRecordingBinding::dependencies() {
    registerController<RecorderController>(/*recreatable=*/true);
}

}  // namespace tandrel
