/*
 * Moves the pointer and turns the wheel through the XTest extension, on an X connection that each
 * object opens for itself and closes at its end. The pointer's place is noted on construction and
 * restored on destruction if moveTo() was used. Without a connection the actions do nothing and
 * the click query answers false. Actions end with XSync, so the server has handled the events
 * before the caller goes on.
 */
#include "platform/capture/wheel_scroller.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/capture/capture_backend.h"

namespace tandrel {

namespace {

Display* xDisplay(void* display) {
    return static_cast<Display*>(display);
}

// X11 has no wheel events in its core protocol: by convention a press and release of button 5 is
// one click down.
constexpr unsigned kWheelDown = 5;

}  // namespace

QString WheelScroller::unavailableReason() {
    if (captureBackend() != CaptureBackend::X11 ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return QStringLiteral(
            "Scrolling capture needs an X11 session: this desktop (Wayland) does not let a "
            "program scroll another program's window.");
    }
    // A short-lived connection just for the query, closed before the answer is looked at so that
    // both outcomes release it.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return QStringLiteral("Scrolling capture cannot reach the X server.");
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    const bool xtest = XTestQueryExtension(display, &event, &error, &major, &minor);
    XCloseDisplay(display);
    if (!xtest) {
        return QStringLiteral(
            "Scrolling capture needs the XTest extension of the X server, which is not there.");
    }
    return {};
}

WheelScroller::WheelScroller() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        return;
    }
    Display* display = xDisplay(display_);
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &winX, &winY,
                      &mask)) {
        home_ = QPoint(x, y);
    }
}

WheelScroller::~WheelScroller() {
    if (!display_) {
        return;
    }
    Display* display = xDisplay(display_);
    if (moved_) {
        // Screen -1 stands for the screen the pointer is on.
        XTestFakeMotionEvent(display, -1, home_.x(), home_.y(), CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

void WheelScroller::moveTo(const QPoint& rootPixel) {
    if (!display_) {
        return;
    }
    Display* display = xDisplay(display_);
    XTestFakeMotionEvent(display, -1, rootPixel.x(), rootPixel.y(), CurrentTime);
    XSync(display, False);
    moved_ = true;
}

void WheelScroller::scrollDown(int clicks) {
    if (!display_) {
        return;
    }
    Display* display = xDisplay(display_);
    // Three clicks send six events, followed by a single sync.
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, kWheelDown, True, CurrentTime);
        XTestFakeButtonEvent(display, kWheelDown, False, CurrentTime);
    }
    XSync(display, False);
}

// Sees only buttons held down at this moment, so it has to be polled. The wheel's buttons are not
// in the mask, which keeps the scrolling done here from counting as a click.
bool WheelScroller::memberClicks() const {
    if (!display_) {
        return false;
    }
    Display* display = xDisplay(display_);
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &winX, &winY,
                       &mask)) {
        return false;
    }
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

}  // namespace tandrel
