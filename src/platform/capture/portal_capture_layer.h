#pragma once

#include "platform/capture/capture_layer.h"

namespace tandrel {

// Wayland: programs cannot read the screen; the desktop portal's Screenshot takes it for them
// and hands back a file. The whole screen is that file as it comes; an area is cut from it in
// our own frozen windows; a window is picked in the desktop's own dialog where it has one.
class PortalCaptureLayer : public CaptureLayer {
  public:
    // The portal asks the member itself where its desktop wants that.
    bool isAccessAllowed() const override { return true; }
    void requestAccess() override {}
    QCoro::Task<ScreenSnapshot> grab(bool withWindows) override;
    QString grabError() const override { return grabError_; }
    bool grabCancelled() const override { return grabCancelled_; }
    bool shootsItself(CaptureMode mode) const override { return mode != CaptureMode::Region; }
    QCoro::Task<Shot> shoot(CaptureMode mode, QString path) override;

    // Whether this desktop's screenshot dialog lets the member pick one window (GNOME's and
    // KDE's do; wlroots desktops have no dialog at all).
    static bool desktopPicksWindows();

  private:
    QString grabError_;
    bool grabCancelled_ = false;
};

}  // namespace tandrel
