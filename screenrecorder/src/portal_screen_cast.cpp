/*
 * Obtains a screen or window stream from the desktop portal over D-Bus and hands back what a
 * PipeWire reader needs: a descriptor, a node id and a restore token. open() checks the offered
 * source kinds, then handshake() runs the portal's calls in their fixed order, each awaited
 * without blocking the thread. The object path in session_ is the only state kept between calls;
 * it is set midway through the handshake and emptied by close(). Failures travel as an Opened
 * whose result holds an error, and refused() picks the most telling cause for a call that did not
 * succeed.
 */
#include "portal_screen_cast.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QRandomGenerator>

#include <fcntl.h>

#include "libload/pipewire_api.h"
#include "pipewire_source.h"
#include "portal/desktop_portal.h"
#include "portal/portal_request.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

using portal::PortalRequest;
using Opened = PortalScreenCast::Opened;

// The portal's cursor mode that draws the pointer into the pictures.
constexpr uint kCursorEmbedded = 2;
// Keep the permission until the member revokes it: the next recording skips the dialog.
constexpr uint kPersistUntilRevoked = 2;

// Only the result is filled in: fd stays -1 and node 0, so a failed Opened owns no descriptor.
Opened failure(const char* code, const QString& message) {
    Opened opened;
    opened.result = MethodResult::failure(QString::fromLatin1(code), message);
    return opened;
}

// Reached when no source kind is offered or a request's outcome is Missing. Asking for the portal
// itself separates a session with no portal at all from one whose portal lacks screen casts.
QCoro::Task<Opened> unavailable() {
    auto asking = portal::isAvailable();
    if (!co_await asking) {
        co_return failure(recorder_error::kPortalUnavailable,
                          "no desktop portal (xdg-desktop-portal) runs on this session");
    }
    co_return failure(recorder_error::kPortalUnavailable,
                      "the desktop portal offers no screen cast on this desktop");
}

// A request that did not succeed, as the channel answers it.
QCoro::Task<Opened> refused(PortalRequest::Response response, QString step) {
    switch (response.outcome) {
        case PortalRequest::Outcome::Cancelled:
            co_return failure(recorder_error::kCancelled,
                              "the member cancelled the desktop's dialog");
        case PortalRequest::Outcome::Missing: {
            auto telling = unavailable();
            co_return co_await telling;
        }
        default:
            break;
    }
    // The portal's own error says little when PipeWire is the cause, so its library and then its
    // daemon are checked before the general refusal is reported.
    if (QString missing; loadPipeWire(&missing) == nullptr) {
        co_return failure(recorder_error::kPipeWireUnavailable, missing);
    }
    if (!PipeWireSource::daemonRunning()) {
        co_return failure(recorder_error::kPipeWireUnavailable, "PipeWire is not running");
    }
    co_return failure(recorder_error::kRecordingFailed,
                      QString("the desktop portal refused to %1: %2").arg(step, response.error));
}

// The first stream of a Start answer: a(ua{sv}).
bool firstStream(const QVariant& streams, quint32* node) {
    // A missing "streams" entry arrives as an invalid QVariant and ends here, which handshake()
    // reports as no stream.
    if (!streams.canConvert<QDBusArgument>()) {
        return false;
    }
    const QDBusArgument list = streams.value<QDBusArgument>();
    bool found = false;
    list.beginArray();
    while (!list.atEnd()) {
        quint32 id = 0;
        QVariantMap properties;
        // The properties are read although unused, because a D-Bus structure has to be consumed
        // field by field before the next one can be reached.
        list.beginStructure();
        list >> id >> properties;
        list.endStructure();
        // Later streams are read but ignored: for nodes 42 and 57, *node becomes 42. An empty
        // array leaves *node untouched and returns false.
        if (!found) {
            *node = id;
            found = true;
        }
    }
    list.endArray();
    return found;
}

// A random 64-bit number in hexadecimal, without padding: 255 would give "tandrelff".
QString newToken() {
    return QStringLiteral("tandrel%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
}

}  // namespace

PortalScreenCast::~PortalScreenCast() {
    close();
}

// A property value that is no number, an invalid one included, converts to 0, which open() treats
// as nothing offered.
QCoro::Task<uint> PortalScreenCast::availableSources() {
    auto asking = portal::property(QString::fromLatin1(portal::kScreenCast),
                                   QStringLiteral("AvailableSourceTypes"));
    co_return (co_await asking).toUInt();
}

// Does nothing without a session, so repeated calls are harmless. The reply is not awaited, which
// lets the destructor use this too; the path is cleared at once so that the same session is not
// closed twice.
void PortalScreenCast::close() {
    if (session_.isEmpty()) {
        return;
    }
    QDBusMessage closing = QDBusMessage::createMethodCall(portal::kService, session_,
                                                          portal::kSession, "Close");
    QDBusConnection::sessionBus().asyncCall(closing);
    session_.clear();
}

QCoro::Task<Opened> PortalScreenCast::open(Source source, QString restoreToken) {
    // Ends a cast left from an earlier open(); handshake() overwrites session_, and the old path
    // would be lost with its session still running.
    close();
    auto asking = availableSources();
    const uint available = co_await asking;
    if (available == 0) {
        auto telling = unavailable();
        co_return co_await telling;
    }
    // Source values are single bits of the offered mask: with 1 on offer, Window gives 1 & 2 = 0
    // and is refused, while 3 & 2 = 2 passes.
    if (!(available & source)) {
        co_return failure(recorder_error::kPortalUnavailable,
                          source == Window ? "this desktop does not let programs record one window"
                                           : "this desktop does not let programs record the screen");
    }
    auto shaken = handshake(source, restoreToken);
    Opened opened = co_await shaken;
    // The handshake can fail after the portal has created the session. Closing here covers all its
    // early returns, so they need no clean-up of their own.
    if (opened.result.isError()) {
        close();
    }
    co_return opened;
}

// Creates the session, selects sources, starts the cast and opens the PipeWire remote. The order
// is fixed, as the last three calls name the session made by the first, and Start acts on the
// selection.
QCoro::Task<Opened> PortalScreenCast::handshake(Source source, QString restoreToken) {
    const QString interface = QString::fromLatin1(portal::kScreenCast);
    QVariantMap options;
    options.insert("session_handle_token", newToken());
    auto creating = PortalRequest::call(interface, "CreateSession", {}, options);
    const PortalRequest::Response created = co_await creating;
    if (created.outcome != PortalRequest::Outcome::Success) {
        co_return co_await refused(created, "open a screen cast");
    }
    // Stored before anything else is asked, so that close() can end the session whichever later
    // step fails.
    session_ = created.results.value("session_handle").toString();
    if (session_.isEmpty()) {
        co_return failure(recorder_error::kRecordingFailed, "the desktop portal gave no session");
    }
    // The portal's methods take the session as a D-Bus object path; a plain string would not match
    // their signature.
    const QVariant session = QVariant::fromValue(QDBusObjectPath(session_));

    auto askingCursors = portal::property(interface, QStringLiteral("AvailableCursorModes"));
    const uint cursors = (co_await askingCursors).toUInt();
    QVariantMap selection;
    selection.insert("types", uint(source));
    selection.insert("multiple", false);
    // Requested only when offered, since a portal rejects a cursor mode it does not list: modes 7
    // & 2 = 2 sets it, modes 1 & 2 = 0 leaves the portal's default.
    if (cursors & kCursorEmbedded) {
        selection.insert("cursor_mode", kCursorEmbedded);
    }
    selection.insert("persist_mode", kPersistUntilRevoked);
    // Without a token the key is left out altogether, and the portal asks the member anew.
    if (!restoreToken.isEmpty()) {
        selection.insert("restore_token", restoreToken);
    }
    const QVariantList sessionOnly{session};
    auto selecting = PortalRequest::call(interface, "SelectSources", sessionOnly, selection);
    const PortalRequest::Response selected = co_await selecting;
    if (selected.outcome != PortalRequest::Outcome::Success) {
        co_return co_await refused(selected, "select what to record");
    }

    const QVariantList startArguments{session, QString()};
    // The desktop shows its dialog during this call, so the coroutine can stay suspended for as
    // long as the member takes to answer.
    auto starting = PortalRequest::call(interface, "Start", startArguments, {});
    const PortalRequest::Response started = co_await starting;
    if (started.outcome != PortalRequest::Outcome::Success) {
        co_return co_await refused(started, "start the screen cast");
    }
    Opened opened;
    if (!firstStream(started.results.value("streams"), &opened.node)) {
        co_return failure(recorder_error::kRecordingFailed, "the desktop portal gave no stream");
    }
    opened.restoreToken = started.results.value("restore_token").toString();

    // Unlike the three calls before it, this one answers directly with its reply and not through a
    // request object, hence the plain method call.
    QDBusMessage remote = QDBusMessage::createMethodCall(portal::kService, portal::kPath,
                                                         interface, "OpenPipeWireRemote");
    remote << session << QVariantMap();
    QDBusPendingReply<QDBusUnixFileDescriptor> reply =
        co_await QDBusConnection::sessionBus().asyncCall(remote);
    // A reply can arrive without error and still carry no usable descriptor, so both are checked
    // before it is duplicated.
    if (reply.isError() || !reply.value().isValid()) {
        co_return failure(recorder_error::kPipeWireUnavailable,
                          QString("cannot reach PipeWire through the portal: %1")
                              .arg(reply.error().message()));
    }
    // Our own copy: the descriptor object closes its one.
    opened.fd = fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3);
    if (opened.fd < 0) {
        co_return failure(recorder_error::kPipeWireUnavailable, "cannot take PipeWire's remote");
    }
    // Marked a success only now that node, token and descriptor are all in place; from here the
    // receiver has to close fd.
    opened.result = MethodResult::success(true);
    co_return opened;
}

}  // namespace tandrel
