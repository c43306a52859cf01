/*
 * Runs the main window's side: it listens on a local socket, matches each connecting process to a
 * window it expects, and carries operations and calls to it. An entry in `windows_` is made by
 * `expect`, gets its channel in `authenticate`, and is removed by `forget`, by `expire` or when
 * its channel closes. Operations sent before the channel exists collect in the entry and leave
 * with the welcome. `expect` has to come before operations for an id, as unknown ids are ignored.
 */
#include "platform/multi_window_server.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "platform/multi_window_channel.h"

namespace tandrel {

Q_DECLARE_LOGGING_CATEGORY(lcWindowChannel)

namespace {

constexpr int kHelloTimeoutMs = 5000;

// 32 random bytes, filled as eight 32-bit numbers, become 64 hex characters, which pass through an
// environment variable and JSON unchanged.
QByteArray makeSecret() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return bytes.toHex();
}

// Compares without stopping at the first difference.
bool sameSecret(const QByteArray& expected, const std::string& given) {
    if (given.size() != size_t(expected.size())) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Equal bytes add nothing, and a differing pair leaves bits that no later byte can clear:
        // 'a' against 'c' sets 0x02.
        difference |= static_cast<unsigned char>(expected[i] ^ given[size_t(i)]);
    }
    return difference == 0;
}

bool peerIsThisUser(QLocalSocket* socket) {
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel reports the user of the process at the other end. When it cannot be asked, the
    // peer counts as another user.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                   &length) != 0) {
        return false;
    }
    return credentials.uid == getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

QString socketFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

MultiWindowServer::MultiWindowServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), secret_(makeSecret()) {
    // Takes effect when the socket is created, so it must be set before `listen`.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &MultiWindowServer::accept);
}

MultiWindowServer::~MultiWindowServer() {
    server_->close();
}

bool MultiWindowServer::listen() {
    if (server_->isListening()) {
        return true;
    }
    // The process id and 12 random hex characters keep the names of several running main windows
    // apart. The characters come from a fresh value, not from `secret_`, so the path reveals
    // nothing of it.
    const QString name = socketFolder() + QStringLiteral("/tandrel-windows-%1-%2")
                                              .arg(QCoreApplication::applicationPid())
                                              .arg(QString::fromLatin1(makeSecret().left(12)));
    if (!server_->listen(name)) {
        qCWarning(lcWindowChannel).noquote()
            << "cannot open the window socket:" << server_->errorString();
        return false;
    }
    return true;
}

QString MultiWindowServer::serverName() const {
    return server_->fullServerName();
}

void MultiWindowServer::expect(qint64 id, qint64 pid) {
    windows_[id].pid = pid;
    // Every started window gets its own timer with the deadline valid now. It is never stopped;
    // `expire` checks whether it still matters.
    QTimer::singleShot(connectDeadline_, this, [this, id] { expire(id); });
}

void MultiWindowServer::expire(qint64 id) {
    const auto found = windows_.find(id);
    // Nothing to do for a window that has connected or is already gone.
    if (found == windows_.end() || found->second.channel) {
        return;
    }
    // By now its process may be gone and its pid another program's: it is not signalled.
    qCWarning(lcWindowChannel) << "window" << id << "never connected; forgotten";
    windows_.erase(found);
    emit windowClosed(id);
}

bool MultiWindowServer::isConnected(qint64 id) const {
    const auto found = windows_.find(id);
    return found != windows_.end() && found->second.channel && found->second.channel->isOpen();
}

void MultiWindowServer::sendOperation(qint64 id, Json operation) {
    const auto found = windows_.find(id);
    if (found == windows_.end()) {
        return;
    }
    // Queued operations keep their order. After the welcome they are sent directly.
    if (found->second.channel) {
        found->second.channel->send(operation);
    } else {
        found->second.waiting.push_back(std::move(operation));
    }
}

QCoro::Task<CallOutcome> MultiWindowServer::call(qint64 id, QString method, Json arguments,
                                                 std::chrono::milliseconds deadline) {
    const auto found = windows_.find(id);
    // Unlike an operation, a call is not queued: a window that has not connected yet is
    // unreachable at once.
    if (found == windows_.end() || !found->second.channel) {
        co_return CallOutcome::unreachable;
    }
    co_return co_await found->second.channel->call(std::move(method), std::move(arguments),
                                                   deadline);
}

void MultiWindowServer::forget(qint64 id) {
    const auto found = windows_.find(id);
    if (found == windows_.end()) {
        return;
    }
    Window window = std::move(found->second);
    // Erased before the channel is dropped, so the `closed` slot finds no entry and `windowClosed`
    // is not emitted for a window closed on request.
    windows_.erase(found);
    if (window.channel) {
        window.channel->drop();
        // Only a window without a channel is ended by signal, as it cannot be reached in any other
        // way.
        window.channel->deleteLater();
    } else if (window.pid > 0) {
        ::kill(pid_t(window.pid), SIGTERM);
    }
}

void MultiWindowServer::accept() {
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(socket)) {
            qCWarning(lcWindowChannel) << "window connection from another user refused";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* channel = new MultiWindowChannel(socket, this);
        // Until it has said who it is, a peer gets one message and a few seconds.
        auto hello = connect(channel, &MultiWindowChannel::received, this,
                             [this, channel](const Json& message) { authenticate(channel, message); });
        connect(channel, &MultiWindowChannel::closed, channel, &QObject::deleteLater);
        QTimer::singleShot(kHelloTimeoutMs, channel, [channel, hello] {
            // Disconnecting succeeds only while no first message has come, since `authenticate`
            // removes this connection. The channel is the timer's context, so the timer dies with
            // it.
            if (QObject::disconnect(hello)) {
                channel->drop(QStringLiteral("a peer that did not introduce itself"));
            }
        });
        // Calls do not pass through `received`, so an early one needs its own refusal.
        // `authenticate` replaces this handler.
        channel->setCallHandler([channel](const QString&, const Json&) {
            channel->drop(QStringLiteral("a call before the peer introduced itself"));
            return false;
        });
    }
}

void MultiWindowServer::authenticate(MultiWindowChannel* channel, const Json& message) {
    // Done first, so only one message is ever taken as an introduction and the timeout no longer
    // applies.
    disconnect(channel, &MultiWindowChannel::received, this, nullptr);
    const auto hello = message.find("hello");
    const Json* id = nullptr;
    const Json* secret = nullptr;
    if (hello != message.end() && hello->is_object()) {
        const auto idField = hello->find("id");
        const auto secretField = hello->find("secret");
        id = idField != hello->end() && idField->is_number_integer() ? &*idField : nullptr;
        secret = secretField != hello->end() && secretField->is_string() ? &*secretField : nullptr;
    }
    if (!secret || !sameSecret(secret_, secret->get<std::string>())) {
        channel->drop(QStringLiteral("a peer without this window's secret"));
        return;
    }
    // A missing or non-integer id becomes -1, which matches no window because `createWindow`
    // counts from 1.
    const qint64 windowId = id ? id->get<qint64>() : -1;
    const auto found = windows_.find(windowId);
    // An id must be expected and still without a channel, so a second process cannot take over a
    // connected window.
    if (found == windows_.end() || found->second.channel) {
        channel->drop(QStringLiteral("a peer for window %1, which is not waiting").arg(windowId));
        return;
    }
    Window& window = found->second;
    window.channel = channel;
    // The id is bound here, so the handler learns the sender from the connection and not from
    // anything in the message.
    channel->setCallHandler([this, windowId](const QString& method, const Json& arguments) {
        return handler_ ? handler_(method, arguments, windowId) : false;
    });
    connect(channel, &MultiWindowChannel::closed, this, [this, windowId, channel] {
        const auto entry = windows_.find(windowId);
        // The entry is removed only if it still belongs to this channel; after `forget` there is
        // none.
        if (entry != windows_.end() && entry->second.channel == channel) {
            windows_.erase(entry);
            emit windowClosed(windowId);
        }
    });
    // What was asked before it connected travels with the welcome, so it can apply it before
    // it first shows itself.
    Json waiting = Json::array();
    // After `setFrame`, `center` and `show` on a starting window, the welcome carries frame,
    // centre and show in that order.
    for (Json& operation : window.waiting) {
        waiting.push_back(std::move(operation));
    }
    window.waiting.clear();
    channel->send(Json{{"welcome", std::move(waiting)}});
    // Emitted after the welcome is sent, so operations a listener sends now arrive behind the
    // queued ones.
    emit windowConnected(windowId);
}

}  // namespace tandrel
