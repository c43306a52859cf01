#pragma once

#include "platform/capture/capture_layer.h"

namespace tandrel {

// X11: every client may read the root window, and the window tree tells where windows are.
// Off X11 it falls back to Qt's screen grab (no windows).
class X11CaptureLayer : public CaptureLayer {
  public:
    bool isAccessAllowed() const override { return true; }
    void requestAccess() override {}
    QCoro::Task<ScreenSnapshot> grab(bool withWindows) override;
};

}  // namespace tandrel
