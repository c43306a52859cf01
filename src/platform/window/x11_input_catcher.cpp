/*
 * Keeps an input-only X window directly beneath a target window and turns the pointer events it
 * receives into Qt mouse events for that target. cover() places, maps and restacks it, remove()
 * unmaps it, and the native event filter translates only while it is mapped. Pressed buttons are
 * remembered between events, so moves during a drag carry them. Without an X connection or a
 * target at construction, no window is made and later calls do nothing.
 */
#include "platform/window/x11_input_catcher.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <xcb/xcb.h>

#include <memory>

#include "platform/window/x11_connection.h"

namespace tandrel {

namespace {

// The window's ancestor that is a child of the root: its frame under a window manager.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t window) {
    // Climbs parent by parent until the next one is the root. A failed query ends the climb at the
    // last window reached, and the limit bounds the round trips to the server.
    for (int depth = 0; depth < 16; ++depth) {
        // xcb allocates replies with malloc, so they must be released with free rather than
        // delete.
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            return window;
        }
        window = tree->parent;
    }
    return window;
}

// X reports wheel steps as buttons from 4 up; they fall to NoButton, which makes the filter
// swallow them.
Qt::MouseButton buttonOf(xcb_button_t detail) {
    switch (detail) {
        case 1:
            return Qt::LeftButton;
        case 2:
            return Qt::MiddleButton;
        case 3:
            return Qt::RightButton;
        default:
            return Qt::NoButton;
    }
}

Qt::KeyboardModifiers modifiersOf(uint16_t state) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, state & XCB_MOD_MASK_SHIFT);
    modifiers.setFlag(Qt::ControlModifier, state & XCB_MOD_MASK_CONTROL);
    modifiers.setFlag(Qt::AltModifier, state & XCB_MOD_MASK_1);
    return modifiers;
}

}  // namespace

X11InputCatcher::X11InputCatcher(QWindow* target, QObject* parent)
    : QObject(parent), target_(target) {
    xcb_connection_t* c = qtX11Connection();
    if (!c || !target) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window_ = xcb_generate_id(c);
    // Not managed (override-redirect) and unseen (input only): it only takes the pointer.
    const uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                      XCB_EVENT_MASK_POINTER_MOTION};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11InputCatcher::~X11InputCatcher() {
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    if (xcb_connection_t* c = qtX11Connection(); c && window_) {
        xcb_destroy_window(c, window_);
        xcb_flush(c);
    }
}

void X11InputCatcher::cover(const QRect& nativeArea) {
    xcb_connection_t* c = qtX11Connection();
    if (!c || !window_ || !target_ || nativeArea.isEmpty()) {
        return;
    }
    // A window partly off the left or top edge has negative coordinates; they survive the unsigned
    // cast because the server reads x and y as signed.
    const uint32_t geometry[] = {uint32_t(nativeArea.x()), uint32_t(nativeArea.y()),
                                 uint32_t(nativeArea.width()), uint32_t(nativeArea.height())};
    xcb_configure_window(c, window_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    if (!mapped_) {
        xcb_map_window(c, window_);
        mapped_ = true;
    }
    // The server accepts only a sibling with the same parent, here the root. Under a reparenting
    // window manager the target is not a child of the root, so its outermost frame is named
    // instead.
    const uint32_t below[] = {topLevelOf(c, static_cast<xcb_window_t>(target_->winId())),
                              XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, window_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         below);
    xcb_flush(c);
}

void X11InputCatcher::remove() {
    xcb_connection_t* c = qtX11Connection();
    if (c && window_ && mapped_) {
        xcb_unmap_window(c, window_);
        xcb_flush(c);
    }
    mapped_ = false;
    // An unmapped window gets no release events, so a button held now would otherwise stay marked
    // as pressed.
    buttons_ = {};
}

bool X11InputCatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !target_ || !mapped_) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client through SendEvent; without it the plain
    // type remains.
    const uint8_t type = event->response_type & ~0x80;
    if (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE && type != XCB_MOTION_NOTIFY) {
        return false;
    }
    // Press, release and motion events share their layout.
    const auto* pointer = reinterpret_cast<const xcb_button_press_event_t*>(event);
    // Events for other windows must pass on untouched, since Qt's own windows share this
    // connection.
    if (pointer->event != window_) {
        return false;
    }
    const qreal ratio = target_->devicePixelRatio();
    // WindowManager covers exactly the target's area, so positions in the catcher are positions in
    // the target: at ratio 2, (300, 120) becomes (150, 60).
    const QPointF local = QPointF(pointer->event_x, pointer->event_y) / ratio;
    const QPointF global = QPointF(pointer->root_x, pointer->root_y) / ratio;
    Qt::MouseButton button = Qt::NoButton;
    QEvent::Type qtType = QEvent::MouseMove;
    if (type == XCB_BUTTON_PRESS) {
        button = buttonOf(pointer->detail);
        if (button == Qt::NoButton) {
            return true;  // wheel
        }
        buttons_ |= button;
        qtType = QEvent::MouseButtonPress;
        target_->requestActivate();
    } else if (type == XCB_BUTTON_RELEASE) {
        button = buttonOf(pointer->detail);
        if (button == Qt::NoButton) {
            return true;
        }
        // Updated before the event is built: Qt's buttons() leaves out the button just released
        // and includes one just pressed.
        buttons_ &= ~button;
        qtType = QEvent::MouseButtonRelease;
    }
    QMouseEvent mouse(qtType, local, local, global, button, buttons_, modifiersOf(pointer->state));
    QCoreApplication::sendEvent(target_, &mouse);
    return true;
}

}  // namespace tandrel
