/*
 * Chooses the controller behind a tab: capture and record have their own, and upload uses the
 * FileController.
 */
#include "app/modules/main/widget/tabs.h"

#include "app/data/data_layer.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"

namespace tandrel {

std::shared_ptr<UploadTabController> tabController(TABS tab) {
    switch (tab) {
        case TABS::CAPTURE:
            return findController<CaptureController>();
        case TABS::RECORD:
            return findController<RecorderController>();
        // Leaves the switch for the return below, which also gives a result for a value that
        // matches no case.
        case TABS::UPLOAD:
            break;
    }
    return findController<FileController>();
}

}  // namespace tandrel
