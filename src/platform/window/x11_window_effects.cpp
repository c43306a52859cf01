/*
 * Turns window regions into X Shape requests and asks the X server whether a compositing manager
 * is present. The window functions differ only in the shape kind they pass on: input for where
 * clicks land, bounding for what exists of the window at all. They go through setShape and
 * clearShape, which fetch Qt's connection on every call, return early when there is none, and
 * flush what they send. No state is kept between calls.
 */
#include "platform/window/x11_window_effects.h"

#include <QGuiApplication>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <memory>
#include <vector>

#include "platform/window/x11_connection.h"

namespace tandrel {

namespace {

bool hasShape(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present;
}

// Scales to native pixels, rounding outward so that a partly covered pixel stays inside.
// QRect::right() is the last column inside the rectangle, hence + 1 before scaling and - 1 after:
// at ratio 1.5, columns 1 to 3 become floor(1.5) = 1 to ceil(6) - 1 = 5.
std::vector<xcb_rectangle_t> rectanglesOf(const QRegion& region, qreal ratio) {
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region) {
        const QRect scaled(QPoint(qFloor(rect.left() * ratio), qFloor(rect.top() * ratio)),
                           QPoint(qCeil((rect.right() + 1) * ratio) - 1,
                                  qCeil((rect.bottom() + 1) * ratio) - 1));
        rectangles.push_back({static_cast<int16_t>(scaled.x()), static_cast<int16_t>(scaled.y()),
                              static_cast<uint16_t>(scaled.width()),
                              static_cast<uint16_t>(scaled.height())});
    }
    return rectangles;
}

// An empty list is a real request, not a no-op: zero rectangles leave an empty shape, which
// setPassThrough relies on.
void setShape(QWindow* window, xcb_shape_kind_t kind, const std::vector<xcb_rectangle_t>& rects) {
    xcb_connection_t* c = qtX11Connection();
    if (!c || !window || !hasShape(c)) {
        return;
    }
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
                         static_cast<xcb_window_t>(window->winId()), 0, 0,
                         static_cast<uint32_t>(rects.size()), rects.data());
    // xcb only buffers requests; without the flush the shape could stay unsent until something
    // else flushes.
    xcb_flush(c);
}

void clearShape(QWindow* window, xcb_shape_kind_t kind) {
    xcb_connection_t* c = qtX11Connection();
    if (!c || !window || !hasShape(c)) {
        return;
    }
    // A mask of None drops the shape altogether and gives the window its default, full area,
    // unlike an empty rectangle list.
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, static_cast<xcb_window_t>(window->winId()), 0, 0,
                   XCB_PIXMAP_NONE);
    xcb_flush(c);
}

}  // namespace

bool X11WindowEffects::compositorRunning() {
    xcb_connection_t* c = qtX11Connection();
    if (!c) {
        return false;
    }
    // Qt connects to the default screen of the display.
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    // Only a dot after the last colon separates the screen: ":0.1" gives 1, ":0" stays 0, and the
    // dot in "a.b:0" belongs to the host.
    if (const int dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':')) {
        screen = display.mid(dot + 1).toInt();
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for an existing atom only, so None means the name was never interned and cannot
    // have an owner. xcb allocates replies with malloc, hence free as the deleter.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, name.size(), name.constData()), nullptr),
        &free);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void X11WindowEffects::setPassThrough(QWindow* window, bool passThrough) {
    if (passThrough) {
        setShape(window, XCB_SHAPE_SK_INPUT, {});
    } else {
        clearShape(window, XCB_SHAPE_SK_INPUT);
    }
}

void X11WindowEffects::setBoundingRegion(QWindow* window, const QRegion& region) {
    if (window) {
        setShape(window, XCB_SHAPE_SK_BOUNDING, rectanglesOf(region, window->devicePixelRatio()));
    }
}

void X11WindowEffects::clearBoundingRegion(QWindow* window) {
    clearShape(window, XCB_SHAPE_SK_BOUNDING);
}

}  // namespace tandrel
