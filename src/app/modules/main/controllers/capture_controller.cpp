#include "app/modules/main/controllers/capture_controller.h"

namespace tandrel {

CaptureController::CaptureController(QObject* parent)
    : UploadTabController(QStringLiteral("CAPTURE"), QStringLiteral("CAPTURE"), parent) {}

}  // namespace tandrel
