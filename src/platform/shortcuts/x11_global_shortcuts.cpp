/*
 * Grabs key combinations on the X root window and turns their presses into activated() signals.
 * grab() drops the old set, works out the lock-key variants and tries each shortcut on its own,
 * returning a state per name. The grabs that succeeded stay in grabs_, which the event filter
 * matches presses against. Releasing needs the same locks_ that were used for grabbing, so locks_
 * is replaced only after a release. Without an X11 connection no filter is installed and nothing
 * is grabbed.
 */
#include "platform/shortcuts/x11_global_shortcuts.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

#include "platform/shortcuts/global_shortcut_rule.h"
#include "platform/shortcuts/x11_key_symbols.h"

namespace tandrel {

namespace {

constexpr quint32 kNumLockKeysym = 0xff7f;
// The X error code for a grab that conflicts with one held by another client.
constexpr quint8 kBadAccess = 10;
// The modifiers a shortcut is made of; the lock keys and mouse buttons are not looked at.
constexpr quint16 kShortcutModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// xcb allocates replies and errors with malloc and leaves them to the caller, so they must go
// through free(), not delete. A null reply is fine: the deleter is then not run.
template <typename Reply>
std::unique_ptr<Reply, decltype(&free)> owned(Reply* reply) {
    return std::unique_ptr<Reply, decltype(&free)>(reply, &free);
}

}  // namespace

X11GlobalShortcuts::X11GlobalShortcuts(QObject* parent) : QObject(parent) {
    // On another platform, such as Wayland, the interface is null and connection_ stays null,
    // which the other methods take to mean that nothing can be grabbed.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return;
    }
    connection_ = x11->connection();
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcuts::~X11GlobalShortcuts() {
    releaseAll();
    if (connection_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void X11GlobalShortcuts::releaseAll() {
    if (!connection_) {
        return;
    }
    // A passive grab is identified by its keycode and exact modifiers, so each lock variant has to
    // be released separately.
    for (const Grab& grab : grabs_) {
        for (const quint16 lock : locks_) {
            xcb_ungrab_key(connection_, grab.keycode, root_, grab.modifiers | lock);
        }
    }
    grabs_.clear();
    // xcb buffers requests; without a flush the ungrabs could wait unsent and the keys would stay
    // taken.
    xcb_flush(connection_);
}

QHash<QString, ShortcutState> X11GlobalShortcuts::grab(
    const QList<std::pair<QString, QKeySequence>>& shortcuts) {
    releaseAll();
    if (connection_) {
        // Worked out again on each call, as the keyboard map may have changed. It must follow
        // releaseAll(), which still needs the old variants.
        locks_ = lockVariants();
    }
    QHash<QString, ShortcutState> states;
    for (const auto& [name, sequence] : shortcuts) {
        states.insert(name, grabOne(name, sequence));
    }
    return states;
}

ShortcutState X11GlobalShortcuts::grabOne(const QString& name, const QKeySequence& sequence) {
    if (sequence.isEmpty()) {
        return ShortcutState::Off;
    }
    if (!connection_) {
        return ShortcutState::Unavailable;
    }
    // Only the first chord counts: "Ctrl+K, Ctrl+C" grabs Ctrl+K.
    const QKeyCombination chord = sequence[0];
    const quint8 keycode = keycodeFor(X11KeySymbols::keysymFor(chord.key()));
    // Zero must stop here, because in a grab request keycode 0 means any key. This test comes
    // before the modifier rule, so a key the keyboard lacks is reported as unknown even when it
    // also lacks a modifier.
    if (keycode == 0) {
        return ShortcutState::UnknownKey;
    }
    // Also what an older version stored: a bare letter is never grabbed.
    if (!GlobalShortcutRule::allows(chord)) {
        return ShortcutState::NeedsModifier;
    }
    const quint16 modifiers = X11KeySymbols::modifiersFor(chord.keyboardModifiers());
    // The server raises no error when the same client grabs a combination twice, so duplicates
    // within the list have to be found here.
    for (const Grab& grab : grabs_) {
        if (grab.keycode == keycode && grab.modifiers == modifiers) {
            return ShortcutState::HeldByAnother;  // two actions on one key: the first keeps it
        }
    }
    const QList<quint16>& locks = locks_;
    std::vector<xcb_void_cookie_t> cookies;
    for (const quint16 lock : locks) {
        // Not owner events: a press in one of our own windows is reported on the root too.
        cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, modifiers | lock, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool held = false;
    // Each cookie is checked even after a conflict, so that no error is left unclaimed on the
    // connection.
    for (size_t i = 0; i < cookies.size(); ++i) {
        if (auto error = owned(xcb_request_check(connection_, cookies[i]))) {
            held = held || error->error_code == kBadAccess;
        }
    }
    if (held) {
        // Half a shortcut would work with some lock keys only: let go of what was taken.
        for (const quint16 lock : locks) {
            // An ungrab affects this client's grabs only, so it is harmless for the variants
            // another client holds.
            xcb_ungrab_key(connection_, keycode, root_, modifiers | lock);
        }
        xcb_flush(connection_);
        return ShortcutState::HeldByAnother;
    }
    grabs_.push_back({name, keycode, modifiers});
    return ShortcutState::Active;
}

// Fetches the server's keyboard map with a blocking round trip and returns the first keycode that
// gives the keysym at any shift level. Zero can mark "not found" because X keycodes start at 8.
quint8 X11GlobalShortcuts::keycodeFor(quint32 keysym) const {
    if (keysym == 0) {
        return 0;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = owned(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
    if (!mapping) {
        return 0;
    }
    const int perKeycode = mapping->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    // The map is one flat list with a fixed number of keysyms per keycode: with first = 8 and 7
    // per keycode, index 30 belongs to keycode 8 + 30 / 7 = 12.
    for (int i = 0; i < total; ++i) {
        if (keysyms[i] == keysym) {
            return quint8(first + i / perKeycode);
        }
    }
    return 0;
}

// Num Lock has no fixed modifier bit in X, so the modifier whose keycode list contains its key is
// looked up.
quint16 X11GlobalShortcuts::numLockMask() const {
    const quint8 numLock = keycodeFor(kNumLockKeysym);
    const auto mapping = owned(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!mapping || numLock == 0) {
        return XCB_MOD_MASK_2;  // where nearly every keyboard map puts it
    }
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The rows run from Shift (bit 0) to Mod5 (bit 7). With 4 keycodes per modifier, index 17 lies
    // in row 4 and gives 1 << 4 = 0x10, which is Mod2.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (keycodes[modifier * perModifier + i] == numLock) {
                return quint16(1u << modifier);
            }
        }
    }
    return XCB_MOD_MASK_2;
}

QList<quint16> X11GlobalShortcuts::lockVariants() const {
    const quint16 numLock = numLockMask();
    // Neither lock, Caps Lock, Num Lock, and both. The server compares modifiers exactly, so a
    // grab of the plain combination alone would stay silent while a lock is on.
    return {0, XCB_MOD_MASK_LOCK, numLock, quint16(XCB_MOD_MASK_LOCK | numLock)};
}

bool X11GlobalShortcuts::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr* result) {
    Q_UNUSED(result);
    if (eventType != "xcb_generic_event_t" || grabs_.empty()) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only flags an event sent by a client; the remaining seven hold the event type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Presses delivered to the program's own windows pass through this filter too; grabbed ones
    // are reported on the root.
    if (press->event != root_) {
        return false;
    }
    // Dropping the lock bits folds the four grabbed variants back into the one stored: Ctrl with
    // Num Lock on Mod2 arrives as 0x14 and becomes 0x04.
    const quint16 modifiers = press->state & kShortcutModifiers;
    for (const Grab& grab : grabs_) {
        if (grab.keycode == press->detail && grab.modifiers == modifiers) {
            // Copied, since grabs_ may be replaced before the queued call runs.
            const QString name = grab.name;
            // Carried out after the event: the handler may open windows and grab the keyboard.
            QMetaObject::invokeMethod(
                this, [this, name] { emit activated(name); }, Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}

}  // namespace tandrel
