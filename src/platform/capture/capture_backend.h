#pragma once

#include <memory>

namespace tandrel {

class CaptureLayer;

// Which windowing system's layer takes screenshots and recordings: the desktop portal on a
// Wayland session (Qt on its wayland platform), X11 otherwise. TANDREL_CAPTURE_BACKEND=x11 or
// portal overrides; another value is named in the log and ignored.
enum class CaptureBackend { X11, Portal };

CaptureBackend captureBackend();
std::shared_ptr<CaptureLayer> makeCaptureLayer();

}  // namespace tandrel
