/*
 * Walks another process's widget tree through blocking D-Bus calls and triggers actions on what it
 * finds. connectBus has to succeed first, since the other methods reach the bus through the named
 * connection it registers. A search starts at the registry child whose service belongs to pid_ and
 * descends through children, asking for states, name and role on the way. Nothing is cached, so
 * each query sees the tree as it is at that moment, and a failed query reads as an empty result,
 * not as an error.
 */
#include "accessible_tree.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace tandrel::test {

namespace {

// Key of the connection in Qt's process-wide table, not a name on the bus itself.
constexpr const char* kBusName = "tandrel-crash-a11y";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kAction = "org.a11y.atspi.Action";
// Limits a single call; a search makes several calls per widget, so it can take much longer in
// total.
constexpr int kTimeoutMs = 5000;
// AT-SPI state numbers.
constexpr uint kChecked = 4;
constexpr uint kShowing = 25;

// Looks the connection up by name; before connectBus has registered it, the result is a
// disconnected object.
QDBusConnection bus() { return QDBusConnection(QString::fromLatin1(kBusName)); }

// A timeout or a vanished peer comes back as an error message, which is why callers test the
// reply's type before reading arguments.
QDBusMessage call(const AccessibleTree::Node& node, const char* interface, const char* method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        node.service, node.path.path(), QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    return bus().call(message, QDBus::Block, kTimeoutMs);
}

QVariant property(const AccessibleTree::Node& node, const char* interface, const char* name) {
    const QDBusMessage reply = call(node, "org.freedesktop.DBus.Properties", "Get",
                                    {QString::fromLatin1(interface), QString::fromLatin1(name)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    // Properties.Get wraps its value in a D-Bus variant, so the inner value has to be unwrapped
    // before toString or toInt can work on it.
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
}

// The states form a bit set in 32-bit words: state 25 is bit 25 of word 0, and state 40 would be
// bit 8 of word 1. A list too short for the word, such as the empty one after a failed GetState,
// means the state is not set.
bool hasState(const QList<uint>& states, uint state) {
    const int word = int(state / 32);
    return word < states.size() && (states[word] & (1u << (state % 32))) != 0;
}

}  // namespace

bool AccessibleTree::connectBus(QString* error) {
    if (bus().isConnected()) {
        return true;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    // The session bus only hands out the address; the widgets live on a separate bus. Starting the
    // service, if that is needed, counts against these 20 seconds.
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask, QDBus::Block, 20000);
    if (!address.isValid()) {
        *error = QStringLiteral("no accessibility bus: ") + address.error().message();
        return false;
    }
    const QDBusConnection connection =
        QDBusConnection::connectToBus(address.value(), QString::fromLatin1(kBusName));
    if (!connection.isConnected()) {
        *error = QStringLiteral("cannot reach the accessibility bus: ") +
                 connection.lastError().message();
        return false;
    }
    return true;
}

std::optional<AccessibleTree::Node> AccessibleTree::applicationRoot() const {
    const Node registry{QStringLiteral("org.a11y.atspi.Registry"),
                        QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    for (const Node& application : children(registry)) {
        // The bus itself knows which process owns a service, so the match does not depend on the
        // program's name. An application that has gone gives an invalid reply and is skipped.
        const QDBusReply<uint> pid = bus().interface()->servicePid(application.service);
        if (pid.isValid() && qint64(pid.value()) == pid_) {
            return application;
        }
    }
    return std::nullopt;
}

QList<AccessibleTree::Node> AccessibleTree::children(const Node& node) const {
    QList<Node> found;
    const QDBusMessage reply = call(node, kAccessible, "GetChildren");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return found;
    }
    // The reply is an array of (service, path) structures, read in that order. The argument must
    // be const, because the non-const begin and end overloads are for writing.
    const QDBusArgument list = qvariant_cast<QDBusArgument>(reply.arguments().first());
    list.beginArray();
    while (!list.atEnd()) {
        Node child;
        list.beginStructure();
        list >> child.service >> child.path;
        list.endStructure();
        found << child;
    }
    list.endArray();
    return found;
}

QString AccessibleTree::nameOf(const Node& node) const {
    return property(node, kAccessible, "Name").toString();
}

QList<uint> AccessibleTree::statesOf(const Node& node) const {
    QList<uint> states;
    const QDBusMessage reply = call(node, kAccessible, "GetState");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return states;
    }
    const QDBusArgument list = qvariant_cast<QDBusArgument>(reply.arguments().first());
    list >> states;
    return states;
}

QString AccessibleTree::roleOf(const Node& node) const {
    const QDBusMessage reply = call(node, kAccessible, "GetRoleName");
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().first().toString()
               : QString();
}

std::optional<AccessibleTree::Node> AccessibleTree::findBelow(const Node& node, const QString& name,
                                                              const QString& role,
                                                              int depth) const {
    // Ends the descent even if the tree refers back to itself. Starting from depth 0, widgets up
    // to 41 levels below the start are examined.
    if (depth > 40) {
        return std::nullopt;
    }
    for (const Node& child : children(node)) {
        const QList<uint> states = statesOf(child);
        if (!hasState(states, kShowing)) {
            // Skips the whole subtree, so a widget below a parent that is not showing is not found
            // either.
            continue;
        }
        // The role costs another call, so it is fetched only once the name matches. The starting
        // node itself is not tested.
        if (nameOf(child) == name && (role.isEmpty() || roleOf(child) == role)) {
            return child;
        }
        if (auto found = findBelow(child, name, role, depth + 1)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<AccessibleTree::Node> AccessibleTree::find(const QString& name,
                                                         const QString& role) const {
    const auto root = applicationRoot();
    if (!root) {
        return std::nullopt;
    }
    return findBelow(*root, name, role, 0);
}

std::optional<AccessibleTree::Node> AccessibleTree::findIn(const Node& within, const QString& name,
                                                           const QString& role) const {
    return findBelow(within, name, role, 0);
}

bool AccessibleTree::isChecked(const Node& node) const {
    return hasState(statesOf(node), kChecked);
}

bool AccessibleTree::act(const Node& node, const QString& action) const {
    // A widget without the Action interface yields an empty variant, hence 0, and the method
    // returns false.
    const int count = property(node, kAction, "NActions").toInt();
    for (int i = 0; i < count; ++i) {
        const QDBusMessage name = call(node, kAction, "GetName", {i});
        if (name.type() == QDBusMessage::ReplyMessage && !name.arguments().isEmpty() &&
            name.arguments().first().toString() == action) {
            // DoAction takes an index, not a name. Only the first action of that name is tried,
            // and its own answer decides the result.
            const QDBusMessage done = call(node, kAction, "DoAction", {i});
            return done.type() == QDBusMessage::ReplyMessage && !done.arguments().isEmpty() &&
                   done.arguments().first().toBool();
        }
    }
    return false;
}

bool AccessibleTree::actOn(const QString& name, const QString& action) const {
    // No role is given, so the first showing widget of that name is taken whatever its kind.
    const auto node = find(name);
    return node && act(*node, action);
}

}  // namespace tandrel::test
