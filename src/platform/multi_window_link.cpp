/*
 * Keeps a sub-window's connection to the main window and rebuilds it on demand. `attempt` opens a
 * socket and sends the hello, `onMessage` takes the welcome and settles the state, and `call`
 * starts a new attempt when the state is unavailable. Each attempt has its own channel, and
 * `channel_` points to the newest.
 */
#include "platform/multi_window_link.h"

#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLoggingCategory>

#include "platform/multi_window.h"
#include "platform/multi_window_channel.h"

namespace tandrel {

Q_DECLARE_LOGGING_CATEGORY(lcWindowChannel)

MultiWindowLink::MultiWindowLink(QObject* parent) : QObject(parent) {}

void MultiWindowLink::connectToMainWindow(qint64 windowId) {
    // Works once per link; later attempts come from `call` and use the stored name and secret,
    // since the secret has left the environment by then.
    if (state_ != State::idle) {
        return;
    }
    windowId_ = windowId;
    server_ = qEnvironmentVariable(MultiWindow::kServerVariable);
    secret_ = qgetenv(MultiWindow::kSecretVariable);
    qunsetenv(MultiWindow::kSecretVariable);
    attempt();
}

void MultiWindowLink::attempt() {
    if (server_.isEmpty() || secret_.isEmpty()) {
        settle(false);
        return;
    }
    // State, handler and signals are all set before `connectToServer`, because the outcome may
    // arrive inside that call.
    state_ = State::connecting;
    auto* socket = new QLocalSocket;
    auto* channel = new MultiWindowChannel(socket, this);
    channel_ = channel;
    channel->setCallHandler([this](const QString& method, const Json& arguments) {
        return handler_ ? handler_(method, arguments) : false;
    });
    connect(channel, &MultiWindowChannel::received, this, &MultiWindowLink::onMessage);
    connect(channel, &MultiWindowChannel::closed, this, [this, channel] {
        // Deleted later, since this runs inside the channel's own signal. An older channel that
        // closes after a new attempt began must not change the state.
        channel->deleteLater();
        if (channel != channel_) {
            return;
        }
        if (state_ == State::connecting) {
            settle(false);
        } else if (state_ == State::connected) {
            state_ = State::unavailable;
            emit lost();
        }
    });
    connect(socket, &QLocalSocket::connected, this, [channel, windowId = windowId_,
                                                      secret = secret_] {
        // Has to be the first message: the server reads whatever arrives first as the
        // introduction.
        channel->send(Json{{"hello", {{"id", windowId}, {"secret", secret.toStdString()}}}});
    });
    socket->connectToServer(server_);
}

void MultiWindowLink::setCallHandler(std::function<bool(const QString&, const Json&)> handler) {
    handler_ = std::move(handler);
}

void MultiWindowLink::settle(bool connected) {
    // Set before the signal, because listeners and resumed calls read the state.
    state_ = connected ? State::connected : State::unavailable;
    emit settled(connected);
}

void MultiWindowLink::onMessage(const Json& message) {
    if (const auto welcome = message.find("welcome"); welcome != message.end()) {
        if (state_ != State::connecting) {
            return;
        }
        if (welcome->is_array()) {
            // The queued operations are passed on while still connecting and only then does the
            // link settle, so a frame is applied before the window shows itself.
            for (const Json& operation : *welcome) {
                emit operationReceived(operation);
            }
        }
        settle(true);
        return;
    }
    if (message.contains("op")) {
        emit operationReceived(message);
    }
}

QCoro::Task<CallOutcome> MultiWindowLink::call(QString method, Json arguments,
                                               std::chrono::milliseconds deadline) {
    QPointer<MultiWindowLink> self(this);
    const QDeadlineTimer until(deadline);
    if (state_ == State::unavailable) {
        attempt();
    }
    // An attempt that failed at once has already left this state; waiting for its signal now would
    // miss it.
    if (state_ == State::connecting) {
        const auto settledInTime = co_await qCoro(this, &MultiWindowLink::settled, deadline);
        if (!self) {
            co_return CallOutcome::unreachable;
        }
        // Empty only on timeout. A `settled(false)` has a value and falls through to the state
        // check, which answers unreachable.
        if (!settledInTime) {
            qCWarning(lcWindowChannel) << "the main window did not answer in time";
            co_return CallOutcome::timedOut;
        }
    }
    if (state_ != State::connected || !channel_) {
        co_return CallOutcome::unreachable;
    }
    // What connecting used up is taken off: with 30 s allowed and 4 s spent, 26 s remain. At least
    // 1 ms is passed on.
    const auto left = std::chrono::milliseconds(std::max<qint64>(until.remainingTime(), 1));
    co_return co_await channel_->call(std::move(method), std::move(arguments), left);
}

}  // namespace tandrel
