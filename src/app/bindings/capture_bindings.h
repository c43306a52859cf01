#pragma once

namespace tandrel {

// The screen capture of the windowing system in use: its layer (reading the screens) under
// "CaptureLayer" and the one capture facility over it under "ScreenCapture", shared by the
// Screenshoot tab and the instant capture so that one screenshot runs at a time.
class CaptureBindings {
  public:
    static void dependencies();
};

}  // namespace tandrel
