#include "app/modules/main/controllers/capture_controller.h"

#include "app/bindings/data_layer.h"
#include "platform/capture/screen_capture.h"

namespace tandrel {

CaptureController::CaptureController(QObject* parent)
    : UploadTabController(QStringLiteral("CAPTURE"), QStringLiteral("CAPTURE"), parent),
      capture_(findDataLayer<ScreenCapture>("ScreenCapture")) {
    if (!isAccessAllowed()) {
        capture_->requestAccess();
    }
}

void CaptureController::setCaptureType(const QString& type) {
    if (type == captureType_) {
        return;
    }
    captureType_ = type;
    emit captureTypeChanged(type);
}

bool CaptureController::isAccessAllowed() const {
    return capture_->isAccessAllowed();
}

}  // namespace tandrel
