/*
 * Sends a request to the program that owns the bus name, as a blocking method call. offer() is for
 * a start that does not know yet whether another program runs, handOver() for one that already
 * uses the session bus. Both go through send(), which picks the method and arguments from the
 * request's action and reports success as an empty text.
 */
#include "app/instant/instance_client.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "app/instant/instance_bus.h"

namespace tandrel {

namespace {

// A blocked caller waits at most 10 seconds. Running out of time comes back as an error message,
// so offer() reports it as Refused, not as NotRunning.
constexpr int kCallTimeoutMs = 10000;
const QString kOfferConnection = QStringLiteral("tandrel-offer");
const QString kNotThere = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");

QString send(const InstantRequest& request, const QDBusConnection& bus);

}  // namespace

// Without a bus or an owner of the name the outcome stays NotRunning and refusal is not written.
// The inner block matters: the connection handle must be gone before disconnectFromBus(), or the
// connection would stay open for as long as the handle lives.
InstanceClient::Outcome InstanceClient::offer(const InstantRequest& request, QString* refusal) {
    Outcome outcome = Outcome::NotRunning;
    {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, kOfferConnection);
        // The name is looked up first because a method call to an unowned name can make the bus
        // start the program by activation.
        if (bus.isConnected() &&
            bus.interface()->isServiceRegistered(QString::fromLatin1(InstanceBus::kService))) {
            const QString answer = send(request, bus);
            if (answer.isEmpty()) {
                outcome = Outcome::HandedOver;
            } else if (answer != kNotThere) {
                outcome = Outcome::Refused;
                if (refusal) {
                    *refusal = answer;
                }
            }
        }
    }
    QDBusConnection::disconnectFromBus(kOfferConnection);
    return outcome;
}

QString InstanceClient::handOver(const InstantRequest& request) {
    return send(request, QDBusConnection::sessionBus());
}

namespace {

QString send(const InstantRequest& request, const QDBusConnection& bus) {
    QString method = QStringLiteral("Show");
    QVariantList arguments;
    switch (request.action) {
        case InstantRequest::Action::Capture:
            method = QStringLiteral("Capture");
            // The order and types must match the Capture slot, or the bus call finds no such
            // method. Dividing by 1000.0 keeps the fraction and yields a double: 2500 ms travels
            // as 2.5 and is turned back into 2500 there.
            arguments = {InstantRequest::targetWord(request.target), request.delayMs / 1000.0,
                         request.copy, request.upload};
            break;
        case InstantRequest::Action::Record:
            method = QStringLiteral("Record");
            arguments = {request.recordWord()};
            break;
        case InstantRequest::Action::Show:
            break;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(InstanceBus::kService), QString::fromLatin1(InstanceBus::kPath),
        QString::fromLatin1(InstanceBus::kInterface), method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // The owner left between the look and the call: nobody is running.
        if (reply.errorName() == kNotThere) {
            return kNotThere;
        }
        // Falls back to the error's name, since an empty text would be read as success.
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    }
    return {};
}

}  // namespace

}  // namespace tandrel
