/*
 * Turns calls on the bus interface into InstantRequest values. Each request slot first checks the
 * caller, then any arguments that can be wrong, and only then calls dispatch(), which runs the
 * handler. For a bus call the reply is put off until the handler's task ends, so the caller learns
 * whether the request was refused.
 */
#include "app/instant/instance_bus_object.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

#include <unistd.h>

namespace tandrel {

namespace {

const QString kRefusedError = QStringLiteral("app.tandrel.Desktop1.Error.Refused");

}  // namespace

InstanceBusObject::InstanceBusObject(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

QString InstanceBusObject::version() const {
    return QStringLiteral(TANDREL_VERSION);
}

// The bus itself is asked for the user id behind the sender's connection, so the answer does not
// rest on anything the caller says. A failed lookup counts as a foreign user. On false the error
// reply is already sent, and the slot has only to return.
bool InstanceBusObject::callerIsOurUser() {
    if (!calledFromDBus()) {
        return true;
    }
    // A session bus may be shared or reachable by others; screenshots are the member's own.
    const auto uid = connection().interface()->serviceUid(message().service());
    if (!uid.isValid() || uid.value() != ::getuid()) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("only the user running Tandrel may use it"));
        return false;
    }
    return true;
}

void InstanceBusObject::dispatch(const InstantRequest& request) {
    if (!handler_) {
        return;
    }
    // A direct call from within the program has no message to answer, so the handler's text is
    // discarded.
    if (!calledFromDBus()) {
        handler_(request);
        return;
    }
    // A window recording knows whether it can start only once the windows are listed.
    setDelayedReply(true);
    // The connection and message of QDBusContext are valid only while the slot runs, so they are
    // passed now and copied into the coroutine.
    reply(handler_, request, connection(), message());
}

// Static, with every parameter by value, because it may resume long after the slot has returned.
// Its own copy of the handler also keeps a lambda's captures alive while a coroutine made from
// that lambda is suspended.
QCoro::Task<> InstanceBusObject::reply(Handler handler, InstantRequest request,
                                       QDBusConnection bus, QDBusMessage call) {
    auto answering = handler(request);
    const QString refused = co_await answering;
    // An empty text becomes a plain reply. Any other text becomes the message of a kRefusedError
    // reply, which InstanceClient reads back as the refusal.
    bus.send(refused.isEmpty() ? call.createReply() : call.createErrorReply(kRefusedError, refused));
}

void InstanceBusObject::Show() {
    if (callerIsOurUser()) {
        dispatch(InstantRequest{});
    }
}

void InstanceBusObject::Capture(const QString& target, double delay_seconds, bool copy, bool upload) {
    if (!callerIsOurUser()) {
        return;
    }
    const auto mode = InstantRequest::captureTarget(target);
    if (!mode) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("target: '%1' is not region, window or screen").arg(target));
        return;
    }
    const QString problem = InstantRequest::delayProblem(delay_seconds);
    if (!problem.isEmpty()) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("delay_seconds: ") + problem);
        return;
    }
    InstantRequest request;
    request.action = InstantRequest::Action::Capture;
    request.target = *mode;
    // Rounded, not truncated: 1.005 * 1000 is 1004.9999999999999 in floating point, which a plain
    // cast would turn into 1004 instead of 1005.
    request.delayMs = qRound(delay_seconds * 1000);
    request.copy = copy;
    request.upload = upload;
    dispatch(request);
}

void InstanceBusObject::CaptureText() {
    if (!callerIsOurUser()) {
        return;
    }
    InstantRequest request;
    request.action = InstantRequest::Action::Capture;
    request.target = CaptureMode::Region;
    request.readText = true;
    dispatch(request);
}

void InstanceBusObject::Record(const QString& target) {
    if (!callerIsOurUser()) {
        return;
    }
    // readRecordWord() fills in the request itself, so nothing but the action word has to be
    // checked here, and on an unknown word the half-made request is thrown away.
    InstantRequest request;
    if (!InstantRequest::readRecordWord(target, request)) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("target: '%1' is not screen, window, region, last-region or "
                                      "pause")
                           .arg(target));
        return;
    }
    dispatch(request);
}

}  // namespace tandrel
