#include "app/bindings/capture_bindings.h"

#include "app/data/data_layer.h"
#include "platform/capture/capture_backend.h"
#include "platform/capture/capture_layer.h"
#include "platform/capture/screen_capture.h"

namespace tandrel {

void CaptureBindings::dependencies() {
    // The layer of the session the program runs in (X11 or the Wayland portal).
    Container::instance().lazyPut<CaptureLayer>([] { return makeCaptureLayer(); },
                                                /*recreatable=*/true, QStringLiteral("CaptureLayer"));
    Container::instance().lazyPut<ScreenCapture>(
        [] { return std::make_shared<ScreenCapture>(findDataLayer<CaptureLayer>("CaptureLayer")); },
        /*recreatable=*/true, QStringLiteral("ScreenCapture"));
}

}  // namespace tandrel
