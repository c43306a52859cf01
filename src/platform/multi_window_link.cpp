#include "platform/multi_window_link.h"

#include <QCoro/QCoroSignal>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include "platform/multi_window.h"
#include "platform/multi_window_channel.h"

namespace tandrel {

Q_DECLARE_LOGGING_CATEGORY(lcWindowChannel)

namespace {
constexpr int kConnectTimeoutMs = 3000;
}

MultiWindowLink::MultiWindowLink(QObject* parent) : QObject(parent) {}

void MultiWindowLink::connectToMainWindow(qint64 windowId) {
    if (state_ != State::idle) {
        return;
    }
    const QString server = qEnvironmentVariable(MultiWindow::kServerVariable);
    const QByteArray secret = qgetenv(MultiWindow::kSecretVariable);
    qunsetenv(MultiWindow::kSecretVariable);
    if (server.isEmpty() || secret.isEmpty()) {
        settle(false);
        return;
    }
    state_ = State::connecting;
    auto* socket = new QLocalSocket;
    channel_ = new MultiWindowChannel(socket, this);
    channel_->setCallHandler([this](const QString& method, const Json& arguments) {
        if (handler_) {
            handler_(method, arguments);
        }
    });
    connect(channel_, &MultiWindowChannel::received, this, &MultiWindowLink::onMessage);
    connect(channel_, &MultiWindowChannel::closed, this, [this] {
        if (state_ == State::connecting) {
            settle(false);
        } else if (state_ == State::connected) {
            state_ = State::unavailable;
            emit lost();
        }
        channel_->deleteLater();
    });
    connect(socket, &QLocalSocket::connected, this, [this, windowId, secret] {
        channel_->send(Json{{"hello", {{"id", windowId}, {"secret", secret.toStdString()}}}});
    });
    QTimer::singleShot(kConnectTimeoutMs, this, [this] {
        if (state_ == State::connecting) {
            qCWarning(lcWindowChannel) << "the main window did not answer";
            channel_->drop();
        }
    });
    socket->connectToServer(server);
}

void MultiWindowLink::setCallHandler(std::function<void(const QString&, const Json&)> handler) {
    handler_ = std::move(handler);
}

void MultiWindowLink::settle(bool connected) {
    state_ = connected ? State::connected : State::unavailable;
    emit settled(connected);
}

void MultiWindowLink::onMessage(const Json& message) {
    if (const auto welcome = message.find("welcome"); welcome != message.end()) {
        if (state_ != State::connecting) {
            return;
        }
        if (welcome->is_array()) {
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

QCoro::Task<bool> MultiWindowLink::call(QString method, Json arguments) {
    QPointer<MultiWindowLink> self(this);
    if (state_ == State::connecting) {
        co_await qCoro(this, &MultiWindowLink::settled);
    }
    if (!self || state_ != State::connected || !channel_) {
        co_return false;
    }
    co_return co_await channel_->call(std::move(method), std::move(arguments));
}

}  // namespace tandrel
