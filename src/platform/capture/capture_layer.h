#pragma once

#include <qcoro/qcorotask.h>

#include "platform/capture/screen_snapshot.h"

namespace tandrel {

// What differs between windowing systems in taking a screenshot: reading the screens and the
// access rules. Picking (the overlays), cutting and writing the file are shared.
class CaptureLayer {
  public:
    virtual ~CaptureLayer() = default;

    virtual bool isAccessAllowed() const = 0;
    virtual void requestAccess() = 0;
    // The whole desktop now, in physical pixels; with windows, the shown windows too (where the
    // layer can know them). A null image when the screens cannot be read.
    virtual QCoro::Task<ScreenSnapshot> grab(bool withWindows) = 0;
};

}  // namespace tandrel
