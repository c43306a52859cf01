#include "app/bindings/capture_bindings.h"

#include "app/bindings/data_layer.h"
#include "platform/capture/screen_capture.h"
#include "platform/capture/x11_capture_layer.h"

namespace tandrel {

void CaptureBindings::dependencies() {
    registerDataLayer<CaptureLayer, X11CaptureLayer>("CaptureLayer");
    Container::instance().lazyPut<ScreenCapture>(
        [] { return std::make_shared<ScreenCapture>(findDataLayer<CaptureLayer>("CaptureLayer")); },
        /*recreatable=*/true, QStringLiteral("ScreenCapture"));
}

}  // namespace tandrel
