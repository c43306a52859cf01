#include "portal/desktop_portal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace tandrel::portal {

namespace {

// A portal that hangs must not freeze the caller for D-Bus's default 25 seconds.
constexpr int kQueryTimeoutMs = 3000;

}  // namespace

bool isAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon->isServiceRegistered(kService)) {
        return true;
    }
    return daemon->activatableServiceNames().value().contains(kService);
}

QVariant property(const QString& interface, const QString& name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return {};
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << interface << name;
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, kQueryTimeoutMs);
    if (!reply.isValid()) {
        return {};
    }
    return reply.value().variant();
}

}  // namespace tandrel::portal
