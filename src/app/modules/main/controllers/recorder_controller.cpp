#include "app/modules/main/controllers/recorder_controller.h"

namespace tandrel {

RecorderController::RecorderController(QObject* parent)
    : UploadTabController(QStringLiteral("RECORD"), QStringLiteral("RECORD"), parent) {}

}  // namespace tandrel
