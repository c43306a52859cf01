/*
 * Turns XInput 2 raw events into a queue of stamped presses, releases, drags, shortcuts and typed
 * text. The constructor does the whole setup and starts the thread last; after that only run() and
 * what it calls use the X connections, until the destructor has joined the thread. run() passes
 * raw events to handle(), which tracks the held buttons and modifiers, drops what is not to be
 * shown and calls push(). The queue is shared between threads under mutex_, and take() empties it.
 * A byte in the pipe wakes run() from its poll without time limit and ends it.
 */
#include "xinput_reader.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "libload/ffmpeg_api.h"
#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/typing_privacy.h"

namespace tandrel {

namespace {

// Left and right have their own bits, so letting go of one Ctrl while the other is down keeps Ctrl
// held: 3 becomes 2, which is still not zero.
enum Modifier : unsigned {
    kCtrlLeft = 1u << 0,
    kCtrlRight = 1u << 1,
    kAltLeft = 1u << 2,
    kAltRight = 1u << 3,
    kShiftLeft = 1u << 4,
    kShiftRight = 1u << 5,
    kSuperLeft = 1u << 6,
    kSuperRight = 1u << 7,
};

// Returns 0 for keys that are no modifiers, which callers use as the test. Meta counts as Alt,
// Hyper as Super and the level 3 shift as the right Alt.
unsigned modifierOf(KeySym keysym) {
    switch (keysym) {
        case XK_Control_L: return kCtrlLeft;
        case XK_Control_R: return kCtrlRight;
        case XK_Alt_L: case XK_Meta_L: return kAltLeft;
        case XK_Alt_R: case XK_Meta_R: case XK_ISO_Level3_Shift: return kAltRight;
        case XK_Shift_L: return kShiftLeft;
        case XK_Shift_R: return kShiftRight;
        case XK_Super_L: case XK_Hyper_L: return kSuperLeft;
        case XK_Super_R: case XK_Hyper_R: return kSuperRight;
        default: return 0;
    }
}

// The keys shown even without a modifier.
bool isSpecial(KeySym keysym) {
    switch (keysym) {
        case XK_Return: case XK_KP_Enter: case XK_Escape: case XK_Tab: case XK_ISO_Left_Tab:
        case XK_Left: case XK_Right: case XK_Up: case XK_Down:
            return true;
        default:
            return keysym >= XK_F1 && keysym <= XK_F35;
    }
}

// Tries fixed names first, then function keys, then the typed character in upper case, and last
// the X name. An empty result makes shortcutText() show nothing.
QString keyName(KeySym keysym) {
    switch (keysym) {
        case XK_Return: case XK_KP_Enter: return "Enter";
        case XK_Escape: return "Esc";
        case XK_Tab: case XK_ISO_Left_Tab: return "Tab";
        case XK_Left: return QString::fromUtf8("\u2190");
        case XK_Right: return QString::fromUtf8("\u2192");
        case XK_Up: return QString::fromUtf8("\u2191");
        case XK_Down: return QString::fromUtf8("\u2193");
        case XK_space: return "Space";
        case XK_BackSpace: return "Backspace";
        case XK_Delete: return "Delete";
        case XK_Insert: return "Insert";
        case XK_Home: return "Home";
        case XK_End: return "End";
        case XK_Page_Up: return "Page Up";
        case XK_Page_Down: return "Page Down";
        case XK_Print: return "Print";
        default: break;
    }
    if (keysym >= XK_F1 && keysym <= XK_F35) {
        // The function keys' keysyms are consecutive, so XK_F1 + 4 gives "F5".
        return QString("F%1").arg(keysym - XK_F1 + 1);
    }
    const QString typed = XInputReader::typedText(keysym);
    // A no-break space would be an invisible caption, so it falls through to its X name.
    if (!typed.isEmpty() && !typed.at(0).isSpace()) {
        return typed.toUpper();
    }
    const char* name = XKeysymToString(keysym);
    return name ? QString::fromLatin1(name) : QString();
}

}  // namespace

QString XInputReader::typedText(unsigned long keysym) {
    // Latin-1 keysyms are their code points; 0x01000000 + code point for the rest of Unicode.
    char32_t code = 0;
    // The gap from 0x7f to 0x9f holds control codes, which type nothing visible.
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        code = char32_t(keysym);
    } else if (keysym >= 0x01000100 && keysym <= 0x0110ffff) {
        // For example 0x010020ac gives code point 0x20ac, the euro sign.
        code = char32_t(keysym - 0x01000000);
    } else if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        code = char32_t('0' + (keysym - XK_KP_0));
    } else {
        return {};
    }
    // A code point above 0xffff takes two QChars, so the text of one key can have length 2.
    return QString::fromUcs4(&code, 1);
}

QString XInputReader::shortcutText(unsigned long keysym, bool ctrl, bool alt, bool shift,
                                   bool super) {
    // Shift alone makes no shortcut: Shift with A gives an empty text, Ctrl and Shift with A give
    // "Ctrl + Shift + A", and Shift with F5 gives "Shift + F5".
    if (modifierOf(keysym) != 0 || (!ctrl && !alt && !super && !isSpecial(keysym))) {
        return {};
    }
    const QString key = keyName(keysym);
    if (key.isEmpty()) {
        return {};
    }
    QStringList parts;
    if (ctrl) parts << "Ctrl";
    if (alt) parts << "Alt";
    if (shift) parts << "Shift";
    if (super) parts << "Super";
    parts << key;
    return parts.join(" + ");
}

// For an area at 100,50 a click at 130,70 on the screen is reported as 30,20. For a window origin_
// stays 0,0, because pointer() has the server translate the position.
XInputReader::XInputReader(const QString& display, quint32 windowId, const QRect& region,
                           InputShown shown)
    : windowId_(windowId), origin_(windowId == 0 ? region.topLeft() : QPoint()), shown_(shown) {
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display.toLocal8Bit();
    display_ = XOpenDisplay(name.constData());
    if (!display_) {
        throw RecorderError(recorder_error::kDisplayUnavailable,
                            QString("cannot open display %1").arg(QString::fromLocal8Bit(name)));
    }
    // A constructor that throws runs no destructor.
    const auto fail = [this](const QString& message) {
        if (windowQueries_) {
            xcb_disconnect(windowQueries_);
            windowQueries_ = nullptr;
        }
        XCloseDisplay(display_);
        display_ = nullptr;
        throw RecorderError(recorder_error::kRecordingFailed, message);
    };
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    // The version request also tells the server which XInput 2 this client speaks, so it comes
    // before events are selected.
    if (!XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success || major < 2) {
        fail("the X server has no XInput 2: clicks and keys are not shown");
    }
    if (windowId_ != 0) {
        windowQueries_ = xcb_connect(name.constData(), nullptr);
        if (xcb_connection_has_error(windowQueries_)) {
            fail("cannot open a second connection to the display");
        }
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // Only what is shown is selected. Typed text needs keys as well, since without it no key event
    // arrives.
    if (shown_.clicks) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XISetMask(bits, XI_RawMotion);
    }
    if (shown_.keys) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    XIEventMask mask;
    // Master devices only, so that a press is not reported a second time for the physical device
    // behind it.
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    // Makes sure the server has handled the selection before the constructor goes on.
    XSync(display_, False);
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        fail("cannot make a pipe for the input reader");
    }
    try {
        // Started last, since run() uses the connections, opcode_ and the pipe without a lock.
        thread_ = std::thread(&XInputReader::run, this);
    } catch (const std::system_error&) {
        // fail() closes only the X connections, so the pipe has to be closed here.
        close(wake_[0]);
        close(wake_[1]);
        fail("cannot start the input reader's thread");
    }
}

XInputReader::~XInputReader() {
    if (thread_.joinable()) {
        const char byte = 0;
        while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
        }
        // The thread has to be finished before the pipe and the connections it uses are closed.
        thread_.join();
    }
    close(wake_[0]);
    close(wake_[1]);
    if (windowQueries_) {
        xcb_disconnect(windowQueries_);
    }
    if (display_) {
        XCloseDisplay(display_);
    }
}

std::vector<InputEvent> XInputReader::take() {
    const std::lock_guard lock(mutex_);
    // Swaps in an empty vector, so the lock is held only briefly and no event is handed out twice.
    return std::exchange(events_, {});
}

void XInputReader::push(InputEvent event) {
    const std::lock_guard lock(mutex_);
    // A reader nobody takes from (a long pause) keeps the newest only.
    if (events_.size() >= 4096) {
        // Dropping half at once avoids shifting the vector on every push: at 4096 events the
        // oldest 2048 go, and 2049 are left after the new one. A release may then remain without
        // its press.
        events_.erase(events_.begin(), events_.begin() + 2048);
    }
    events_.push_back(std::move(event));
}

void XInputReader::run() {
    const int connection = ConnectionNumber(display_);
    for (;;) {
        // Xlib may have read events into its own queue already, for instance while pointer()
        // waited for a reply. poll() does not see those, so the queue is emptied before sleeping.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type == GenericEvent && cookie->extension == opcode_ &&
                XGetEventData(display_, cookie)) {
                // The event data is valid only until XFreeEventData(), so handle() must not keep
                // the pointer.
                handle(cookie->evtype, cookie->data);
                XFreeEventData(display_, cookie);
            }
        }
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // After EINTR revents are still 0, so the checks below do nothing and the loop goes round
        // again.
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP)) != 0) {
            return;
        }
    }
}

QPoint XInputReader::pointer() const {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    // Raw events carry no screen position, so the server is asked for the current one, which can
    // be slightly later than the event.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    // Translated anew each time, since the window may move during the recording.
    if (windowQueries_) {
        const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> reply(
            xcb_translate_coordinates_reply(
                windowQueries_,
                xcb_translate_coordinates(windowQueries_, xcb_window_t(root), windowId_,
                                          int16_t(rootX), int16_t(rootY)),
                nullptr),
            &free);
        // Without a reply, as when the window is closed, the root position is returned unchanged,
        // because origin_ is 0,0 here.
        if (reply) {
            return {reply->dst_x, reply->dst_y};
        }
    }
    return QPoint(rootX, rootY) - origin_;
}

void XInputReader::handle(int type, const void* rawEvent) {
    const auto* raw = static_cast<const XIRawEvent*>(rawEvent);
    // The same clock as the pts set by X11GrabSource::read(), so events and pictures can be
    // matched by time.
    const int64_t now = ffmpeg().av_gettime_relative();
    switch (type) {
        case XI_RawButtonPress:
        case XI_RawButtonRelease: {
            // 4 to 7 are the wheel's steps.
            if (raw->detail < 1 || raw->detail > 3) {
                return;
            }
            // Button 1 is bit value 2, button 2 is 4 and button 3 is 8.
            const unsigned bit = 1u << raw->detail;
            const bool press = type == XI_RawButtonPress;
            buttonsHeld_ = press ? buttonsHeld_ | bit : buttonsHeld_ & ~bit;
            push({press ? InputEvent::Kind::Press : InputEvent::Kind::Release, raw->detail,
                  pointer(), {}, now});
            return;
        }
        case XI_RawMotion: {
            // A drag leaves a trail; the pointer is asked for at most every 15 ms.
            if (buttonsHeld_ == 0 || now - lastDragUs_ < 15000) {
                return;
            }
            lastDragUs_ = now;
            // With several buttons held, 1 goes before 3 and 3 before 2: buttons 2 and 3 together
            // are 12, which gives 3.
            const int button = (buttonsHeld_ & 2) ? 1 : (buttonsHeld_ & 8) ? 3 : 2;
            push({InputEvent::Kind::Drag, button, pointer(), {}, now});
            return;
        }
        case XI_RawKeyPress:
        case XI_RawKeyRelease: {
            // Level 0 is the symbol without Shift, so the caption names Shift separately and the
            // key keeps its plain name.
            const KeySym keysym = XkbKeycodeToKeysym(display_, KeyCode(raw->detail), 0, 0);
            // Has to see releases too, so it stands before the check that drops them.
            if (const unsigned modifier = modifierOf(keysym)) {
                modifiersHeld_ = type == XI_RawKeyPress ? modifiersHeld_ | modifier
                                                        : modifiersHeld_ & ~modifier;
                return;
            }
            if (type != XI_RawKeyPress) {
                return;
            }
            const bool ctrl = modifiersHeld_ & (kCtrlLeft | kCtrlRight);
            const bool alt = modifiersHeld_ & (kAltLeft | kAltRight);
            const bool shift = modifiersHeld_ & (kShiftLeft | kShiftRight);
            const bool super = modifiersHeld_ & (kSuperLeft | kSuperRight);
            const QString shortcut = shortcutText(keysym, ctrl, alt, shift, super);
            // A shortcut is never reported as typing as well: a plain Enter ends here.
            if (!shortcut.isEmpty()) {
                push({InputEvent::Kind::Shortcut, 0, {}, shortcut, now});
                return;
            }
            // Ctrl, Alt or Super can still be held here if the key has no name, and such a key
            // types nothing. TypingPrivacy is asked anew for each key.
            if (!shown_.typing || ctrl || alt || super || TypingPrivacy::hidden()) {
                return;
            }
            // Looked up again with the Shift level, so the A key gives "a" alone and "A" with
            // Shift.
            const KeySym typedKeysym =
                XkbKeycodeToKeysym(display_, KeyCode(raw->detail), 0, shift ? 1 : 0);
            const QString typed = typedText(typedKeysym);
            // Keys such as Backspace have no text and leave no event.
            if (!typed.isEmpty()) {
                push({InputEvent::Kind::Typing, 0, {}, typed, now});
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace tandrel
