/*
 * Lists the windows of an X display that can be recorded, with their titles and application names.
 * It takes the window manager's client list, sends the requests for all windows in one go, and
 * only then reads the replies and filters out hidden windows, desktops, docks and this process's
 * own. Each cookie is redeemed once, by the helper that interprets that property. The connection
 * lives for a single query, so nothing is kept between calls.
 */
#include "window_list.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <QSysInfo>

#include <unistd.h>

#include <memory>
#include <vector>

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

// xcb hands out replies allocated with malloc that the caller must release, hence free as the
// deleter. A null reply is simply not freed.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&free)>;

struct Connection {
    explicit Connection(const QByteArray& display)
        : handle(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen)) {}
    // Also right after a failed connect: xcb_connect then still returns an object, never null, and
    // it has to be released.
    ~Connection() { xcb_disconnect(handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* handle;
    int screen = 0;
};

// The _NET atoms of one connection. A failed initialisation has already wiped them itself,
// so only a successful one is wiped here.
class Ewmh {
  public:
    explicit Ewmh(xcb_connection_t* connection)
        : ready_(xcb_ewmh_init_atoms_replies(&atoms, xcb_ewmh_init_atoms(connection, &atoms),
                                             nullptr) != 0) {}
    ~Ewmh() {
        if (ready_) {
            xcb_ewmh_connection_wipe(&atoms);
        }
    }
    Ewmh(const Ewmh&) = delete;
    Ewmh& operator=(const Ewmh&) = delete;

    bool ready() const { return ready_; }

    // Must stay declared before ready_: members are initialised in this order, and the initialiser
    // of ready_ fills these atoms. The other way round, the braces would clear them again.
    xcb_ewmh_connection_t atoms{};

  private:
    bool ready_;
};

// The cookies of every property asked about one window, sent before any reply is read.
struct WindowQuery {
    xcb_window_t window;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_property_cookie_t netName;
    xcb_get_property_cookie_t name;
    xcb_get_property_cookie_t wmClass;
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t machine;
    xcb_get_property_cookie_t type;
};

// The protocol counts this length in 32-bit units, so at most 16384 bytes of a property are
// fetched and a longer one arrives cut.
constexpr uint32_t kMaxPropertyWords = 4096;

// Only sends the request. Any type is accepted because titles come in several encodings; the reply
// names the actual type, which text() uses to decode them.
xcb_get_property_cookie_t askProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property) {
    return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                            kMaxPropertyWords);
}

// Redeems the cookie and copies the bytes, so the result outlives the reply. A failed request, a
// missing property (its format is 0) or one not made of bytes gives an empty array and leaves
// `type` as the caller set it.
QByteArray propertyBytes(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                         xcb_atom_t* type = nullptr) {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    if (!reply || reply->format != 8) {
        return {};
    }
    if (type) {
        *type = reply->type;
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

QString text(const QByteArray& bytes, xcb_atom_t type, xcb_atom_t utf8) {
    // Property texts may end with a NUL; STRING is Latin-1 by definition.
    const QByteArray trimmed =
        bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    // Any type other than these two is decoded by the locale.
    return type == XCB_ATOM_STRING ? QString::fromLatin1(trimmed)
           : type == utf8          ? QString::fromUtf8(trimmed)
                                   : QString::fromLocal8Bit(trimmed);
}

QString applicationName(const QByteArray& wmClass) {
    // WM_CLASS holds the instance name, then the class name, each NUL-terminated.
    const QList<QByteArray> parts = wmClass.split('\0');
    // "term\0Term\0" splits into "term", "Term" and an empty rest, which gives "Term". With no
    // class name the instance name serves, and an empty property gives an empty name.
    if (parts.size() > 1 && !parts.at(1).isEmpty()) {
        return QString::fromLatin1(parts.at(1));
    }
    return parts.isEmpty() ? QString() : QString::fromLatin1(parts.at(0));
}

// True when at least one of the window's types is excluded, since a window may list several. A
// window without the property counts as not excluded and so stays in the list.
bool hasType(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
             std::initializer_list<xcb_atom_t> excluded) {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four, so 8 bytes are two atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        for (xcb_atom_t atom : excluded) {
            if (atoms[i] == atom) {
                return true;
            }
        }
    }
    return false;
}

bool isOwnWindow(xcb_connection_t* connection, const WindowQuery& query) {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, query.pid, nullptr), &free);
    // Read before the early return below, so that this reply is fetched even when the process id
    // is unusable.
    const QByteArray machine = propertyBytes(connection, query.machine);
    // The value may be read as a 32-bit number only if it has that format and at least four bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return false;
    }
    const uint32_t pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // A process id means this process only on this machine.
    const QString host = text(machine, XCB_ATOM_STRING, XCB_ATOM_NONE);
    // A window that names no machine is taken to be local, and the process id alone decides.
    return pid == static_cast<uint32_t>(getpid()) &&
           (host.isEmpty() || host == QSysInfo::machineHostName());
}

}  // namespace

// Throws RecorderError when the display cannot be opened or its atoms cannot be read; a client
// list that cannot be had gives an empty result instead.
QList<RecordableWindow> WindowList::query(const QString& display) {
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display.toLocal8Bit();
    Connection connection(name);
    xcb_connection_t* c = connection.handle;
    // A failed connect shows only here, as the handle is not null even then.
    if (xcb_connection_has_error(c)) {
        throw RecorderError(recorder_error::kDisplayUnavailable,
                            QString("cannot open display %1").arg(QString::fromLocal8Bit(name)));
    }
    Ewmh ewmh(c);
    if (!ewmh.ready()) {
        throw RecorderError(recorder_error::kDisplayUnavailable, "cannot read the window list");
    }
    xcb_ewmh_get_windows_reply_t clients{};
    if (!xcb_ewmh_get_client_list_reply(&ewmh.atoms,
                                        xcb_ewmh_get_client_list(&ewmh.atoms, connection.screen),
                                        &clients, nullptr)) {
        return {};
    }
    // Seven requests go out per window without waiting, so 20 windows send 140 requests and wait
    // about one round trip, not 140.
    std::vector<WindowQuery> queries;
    queries.reserve(clients.windows_len);
    for (uint32_t i = 0; i < clients.windows_len; ++i) {
        const xcb_window_t window = clients.windows[i];
        queries.push_back({window, xcb_get_window_attributes(c, window),
                           askProperty(c, window, ewmh.atoms._NET_WM_NAME),
                           askProperty(c, window, XCB_ATOM_WM_NAME),
                           askProperty(c, window, XCB_ATOM_WM_CLASS),
                           askProperty(c, window, ewmh.atoms._NET_WM_PID),
                           askProperty(c, window, XCB_ATOM_WM_CLIENT_MACHINE),
                           askProperty(c, window, ewmh.atoms._NET_WM_WINDOW_TYPE)});
    }
    // The window ids have been copied into the queries, so the list can go before the replies are
    // read.
    xcb_ewmh_get_windows_reply_wipe(&clients);

    QList<RecordableWindow> windows;
    for (const WindowQuery& query : queries) {
        // Every reply is read, even of windows left out, so none is left queued.
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, query.attributes, nullptr), &free);
        // Stays XCB_ATOM_NONE when the property gives no bytes; the text is then empty whatever
        // the decoding.
        xcb_atom_t netNameType = XCB_ATOM_NONE;
        xcb_atom_t nameType = XCB_ATOM_NONE;
        const QByteArray netName = propertyBytes(c, query.netName, &netNameType);
        const QByteArray legacyName = propertyBytes(c, query.name, &nameType);
        const QByteArray wmClass = propertyBytes(c, query.wmClass);
        const bool own = isOwnWindow(c, query);
        const bool desktopOrDock =
            hasType(c, query.type,
                    {ewmh.atoms._NET_WM_WINDOW_TYPE_DESKTOP, ewmh.atoms._NET_WM_WINDOW_TYPE_DOCK});
        // A window that no longer exists has no attributes; one not viewable cannot be grabbed.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || own ||
            desktopOrDock) {
            continue;
        }
        // The _NET_WM_NAME title wins, and WM_NAME fills in when it is empty or missing. A window
        // with neither is still listed, with an empty title.
        const QString title = netName.isEmpty()
                                  ? text(legacyName, nameType, ewmh.atoms.UTF8_STRING)
                                  : text(netName, netNameType, ewmh.atoms.UTF8_STRING);
        windows.append({query.window, title, applicationName(wmClass)});
    }
    return windows;
}

}  // namespace tandrel
