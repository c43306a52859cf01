#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "platform/capture/capture_mode.h"
#include "platform/capture/screen_snapshot.h"

namespace tandrel {

// What differs between windowing systems in taking a screenshot: reading the screens and the
// access rules. Picking (the overlays), cutting and writing the file are shared, unless the
// layer takes a kind of screenshot whole by itself (a desktop's own dialog, a file it is
// handed ready).
class CaptureLayer {
  public:
    struct Shot {
        enum class Outcome { Taken, Cancelled, Failed };
        Outcome outcome = Outcome::Failed;
        QString error;  // fit to show, when failed
    };

    virtual ~CaptureLayer() = default;

    virtual bool isAccessAllowed() const = 0;
    virtual void requestAccess() = 0;
    // The whole desktop now, in physical pixels; with windows, the shown windows too (where the
    // layer can know them). A null image when the screens cannot be read (with grabError()).
    virtual QCoro::Task<ScreenSnapshot> grab(bool withWindows) = 0;
    // Why the last grab gave no picture, fit to show; empty when the layer cannot tell.
    virtual QString grabError() const { return {}; }
    // Whether the last grab gave no picture because the member said no (a desktop's dialog).
    virtual bool grabCancelled() const { return false; }

    // Whether shoot() rather than grab() and the shared overlays takes this kind.
    virtual bool shootsItself(CaptureMode) const { return false; }
    // Writes a screenshot of that kind as a PNG at the path (its folder exists); nothing at
    // the path unless taken.
    virtual QCoro::Task<Shot> shoot(CaptureMode, QString) { co_return Shot{}; }
};

}  // namespace tandrel
