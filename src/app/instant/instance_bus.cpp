/*
 * Puts the running program on the session bus in two steps: claim() first exports the request
 * object at its path, then asks for the well-known name, so whoever sees the name can already
 * reach the object. The flags registered_ and owned_ record which step succeeded, and the
 * destructor undoes just those.
 */
#include "app/instant/instance_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

#include "app/instant/instance_bus_object.h"

namespace tandrel {

InstanceBus::InstanceBus(Handler handler, QObject* parent)
    : QObject(parent), object_(new InstanceBusObject(std::move(handler), this)) {}

// The name goes before the object, the reverse of claim(), so it never stands for a path that is
// no longer served. After TakenByAnother only the object is withdrawn.
InstanceBus::~InstanceBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (owned_) {
        bus.unregisterService(QString::fromLatin1(kService));
    }
    if (registered_) {
        bus.unregisterObject(QString::fromLatin1(kPath));
    }
}

InstanceBus::Claim InstanceBus::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        problem_ = bus.lastError().message();
        return Claim::NoBus;
    }
    // A repeated claim() skips this, since the path is already occupied by our own object and
    // registering it again would fail.
    if (!registered_) {
        registered_ = bus.registerObject(
            QString::fromLatin1(kPath), object_,
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties);
        if (!registered_) {
            problem_ = QStringLiteral("the object path is taken");
            return Claim::NoBus;
        }
    }
    // Without queueing, the bus answers at once when the name is taken, and without replacement a
    // later start cannot take it from us.
    const auto reply = bus.interface()->registerService(
        QString::fromLatin1(kService), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        problem_ = reply.error().message();
        return Claim::NoBus;
    }
    owned_ = reply.value() == QDBusConnectionInterface::ServiceRegistered;
    return owned_ ? Claim::Owned : Claim::TakenByAnother;
}

}  // namespace tandrel
