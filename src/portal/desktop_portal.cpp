/*
 * Asks about the desktop portal over the session bus in coroutines that suspend while a reply is
 * pending. isAvailable() questions the bus daemon itself, so asking does not start the portal,
 * while property() calls the portal. A missing bus, an error reply or a timeout comes back as
 * false or an invalid QVariant.
 */
#include "portal/desktop_portal.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>

namespace tandrel::portal {

namespace {

// Nothing waits blocked on the answer, so a portal that is still starting is given D-Bus's own
// time; one that never answers is then taken as missing.
constexpr int kQueryTimeoutMs = 25000;

QDBusMessage busCall(const char* method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"),
                                          QString::fromLatin1(method));
}

}  // namespace

QCoro::Task<bool> isAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        co_return false;
    }
    QDBusMessage owner = busCall("NameHasOwner");
    owner << QString::fromLatin1(kService);
    const QDBusPendingReply<bool> running = co_await bus.asyncCall(owner, kQueryTimeoutMs);
    // isValid() is false for an error or a timeout too; the second question is then still asked.
    if (running.isValid() && running.value()) {
        co_return true;
    }
    // A portal that is not running yet still counts if the bus can start it on the first call.
    const QDBusPendingReply<QStringList> startable =
        co_await bus.asyncCall(busCall("ListActivatableNames"), kQueryTimeoutMs);
    co_return startable.isValid() && startable.value().contains(QString::fromLatin1(kService));
}

// The names are taken by value because the coroutine may outlive the caller's arguments while it
// is suspended.
QCoro::Task<QVariant> property(QString interface, QString name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        co_return QVariant();
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << interface << name;
    const QDBusPendingReply<QDBusVariant> reply = co_await bus.asyncCall(get, kQueryTimeoutMs);
    if (!reply.isValid()) {
        co_return QVariant();
    }
    // Get wraps every value in a D-Bus variant; the caller receives what is inside.
    co_return reply.value().variant();
}

}  // namespace tandrel::portal
