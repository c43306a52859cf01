/*
 * Carries one portal request from the method call to its Response signal. call() owns a
 * PortalRequest for as long as the coroutine runs, subscribes it to the path predicted from a
 * random token, sends the call and then suspends until answered() unless the answer is already in.
 * onResponse() and fail() both settle the request through done_, so the first outcome stands.
 */
#include "portal/portal_request.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QRandomGenerator>

#include <memory>

#include "portal/desktop_portal.h"

namespace tandrel::portal {

namespace {

// 64 random bits in hex keep the paths of simultaneous requests apart, and the token uses only
// characters an object path allows.
QString newToken() {
    return QStringLiteral("tandrel%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
}

// Where the portal puts the request object for our token (portals since version 0.9).
QString expectedPath(const QDBusConnection& bus, const QString& token) {
    // The unique name ":1.42" becomes "1_42": path elements may hold neither colons nor dots.
    QString sender = bus.baseService().mid(1);
    sender.replace('.', '_');
    return QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token);
}

}  // namespace

// Remembers a single path, so forget() must come before listening to another; otherwise the first
// subscription could no longer be undone.
bool PortalRequest::listen(const QString& path) {
    path_ = path;
    return QDBusConnection::sessionBus().connect(kService, path, kRequest, "Response", this,
                                                 SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::forget() {
    if (!path_.isEmpty()) {
        QDBusConnection::sessionBus().disconnect(kService, path_, kRequest, "Response", this,
                                                 SLOT(onResponse(uint, QVariantMap)));
        path_.clear();
    }
}

// Code 0 is success, 1 a dismissal, anything else a failure. The results are kept in all three
// cases.
void PortalRequest::onResponse(uint code, const QVariantMap& results) {
    if (done_) {
        return;
    }
    done_ = true;
    response_.results = results;
    if (code == 0) {
        response_.outcome = Outcome::Success;
    } else if (code == kCancelledCode) {
        response_.outcome = Outcome::Cancelled;
    } else {
        response_.outcome = Outcome::Failed;
        response_.error = QStringLiteral("the desktop refused the request");
    }
    emit answered();
}

void PortalRequest::fail(const QString& error) {
    if (done_) {
        return;
    }
    // Set before the signal, so that a late Response cannot overwrite the failure or emit
    // answered() twice.
    done_ = true;
    response_.outcome = Outcome::Failed;
    response_.error = error;
    emit answered();
}

void PortalRequest::onPortalGone() {
    fail(QStringLiteral("the desktop portal stopped while it was asked"));
}

QCoro::Task<PortalRequest::Response> PortalRequest::call(QString interface, QString method,
                                                         QVariantList arguments,
                                                         QVariantMap options) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        co_return Response{Outcome::Missing, {}, QStringLiteral("there is no session bus")};
    }
    std::unique_ptr<PortalRequest> request(new PortalRequest);
    // If the portal dies after accepting the call, no Response will ever come; this watcher ends
    // the wait.
    QDBusServiceWatcher watcher(kService, bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, request.get(),
            &PortalRequest::onPortalGone);

    // Listen before calling: the answer may follow the call's reply at once.
    const QString token = newToken();
    const QString expected = expectedPath(bus, token);
    request->listen(expected);
    options.insert(QStringLiteral("handle_token"), token);
    // The options map goes last, after the method's own arguments.
    arguments.append(options);
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingReply<QDBusObjectPath> reply = co_await bus.asyncCall(message);
    if (reply.isError()) {
        request->forget();
        const QDBusError error = reply.error();
        // These errors mean that nobody offers the method; any other error means the portal was
        // there and failed.
        const bool missing = error.type() == QDBusError::ServiceUnknown ||
                             error.type() == QDBusError::UnknownInterface ||
                             error.type() == QDBusError::UnknownMethod ||
                             error.type() == QDBusError::UnknownObject;
        co_return Response{missing ? Outcome::Missing : Outcome::Failed, {}, error.message()};
    }
    const QString handle = reply.value().path();
    if (handle != expected) {
        // Older portals choose the path themselves.
        request->forget();
        request->listen(handle);
    }
    // The answer may have arrived during the await above. answered() is emitted once, so waiting
    // for it then would never end.
    if (!request->done_) {
        co_await qCoro(request.get(), &PortalRequest::answered);
    }
    request->forget();
    co_return request->response_;
}

}  // namespace tandrel::portal
