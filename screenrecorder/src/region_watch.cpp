/*
 * Notes at construction which monitor rectangles the region touches, then on each check asks the X
 * server for the current rectangles and looks for the noted ones among them.
 */
#include "region_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

RegionWatch::RegionWatch(const QByteArray& display, const QRect& region)
    : display_(XOpenDisplay(display.constData()), &XCloseDisplay), region_(region) {
    if (!display_) {
        throw RecorderError(recorder_error::kDisplayUnavailable,
                            QString("cannot open display %1").arg(QString::fromLocal8Bit(display)));
    }
    for (const QRect& monitor : monitors()) {
        if (monitor.intersects(region_)) {
            under_.append(monitor);
        }
    }
}

RegionWatch::~RegionWatch() = default;

QList<QRect> RegionWatch::monitors() const {
    QList<QRect> found;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Monitors came with RandR 1.5.
    if (!XRRQueryExtension(display_.get(), &eventBase, &errorBase) ||
        !XRRQueryVersion(display_.get(), &major, &minor) || major * 100 + minor < 105) {
        // Version 1.4 gives 104 and ends here. The constructor then notes no monitor, and
        // stillShown() answers true without asking the server.
        return found;
    }
    int count = 0;
    XRRMonitorInfo* list =
        XRRGetMonitors(display_.get(), DefaultRootWindow(display_.get()), True, &count);
    for (int i = 0; list && i < count; ++i) {
        found.append(QRect(list[i].x, list[i].y, list[i].width, list[i].height));
    }
    if (list) {
        XRRFreeMonitors(list);
    }
    return found;
}

bool RegionWatch::stillShown() const {
    if (under_.isEmpty()) {
        return true;
    }
    const QList<QRect> now = monitors();
    for (const QRect& monitor : under_) {
        // Whole rectangles are compared, so a monitor that moved from x 1920 to x 0, or changed
        // its resolution, counts as gone even if the region would still fit on it.
        if (!now.contains(monitor)) {
            return false;
        }
    }
    return true;
}

}  // namespace tandrel
