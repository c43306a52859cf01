#include "platform/capture/x11_capture_layer.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/capture/screen_grabber.h"

namespace tandrel {

namespace {

// A plain function for the worker thread: GCC 12 mishandles lambda temporaries inside
// co_await expressions.
ScreenSnapshot grabScreen(const ScreenGrabber& grabber, bool withWindows) {
    return grabber.grab(withWindows);
}

}  // namespace

QCoro::Task<ScreenSnapshot> X11CaptureLayer::grab(bool withWindows) {
    const ScreenGrabber grabber;
    if (!grabber.isThreadSafe()) {
        co_return grabber.grab(withWindows);
    }
    QFuture<ScreenSnapshot> grabbed = QtConcurrent::run(&grabScreen, grabber, withWindows);
    co_return co_await grabbed;
}

}  // namespace tandrel
