/*
 * Runs the browser half of a sign-in around one current listener. A subclass calls openListener(),
 * then redirect(), then awaits listen(), which turns the listener's finished() signal into query
 * parameters or an exception. The listener has to exist before the browser starts, since its port
 * is part of the redirect address.
 */
#include "app/core/helper/desktop_login_manager.h"

#include <QGuiApplication>
#include <QWindow>

#include <QCoro/QCoroSignal>

#include "app/core/helper/oauth_exception.h"
#include "platform/url_launcher.h"

namespace tandrel {

DesktopLoginManager::DesktopLoginManager(QObject* parent) : QObject(parent) {}

DesktopLoginManager::~DesktopLoginManager() {
    closeListener();
}

void DesktopLoginManager::redirect(const QUrl& address) {
    if (!address.isValid() || !UrlLauncher::open(address)) {
        throw OAuthException(OAuthException::Kind::launch,
                             QStringLiteral("Could not launch ") + address.toString());
    }
}

quint16 DesktopLoginManager::openListener(const QString& expectedState) {
    closeListener();
    auto* listener = new LoopbackListener(QString::fromLatin1(kRedirectPath), expectedState, this);
    if (!listener->open(timeoutMs_)) {
        delete listener;
        throw OAuthException(OAuthException::Kind::cancelled,
                             QStringLiteral("Could not open the loopback listener"));
    }
    listener_ = listener;
    return listener->port();
}

void DesktopLoginManager::closeListener() {
    if (listener_) {
        LoopbackListener* listener = listener_;
        // Cleared before close(), which emits finished() synchronously, so code reacting to it
        // already sees no current listener. deleteLater() lets that emission unwind first.
        listener_.clear();
        listener->close();
        listener->deleteLater();
    }
}

QCoro::Task<QMap<QString, QString>> DesktopLoginManager::listen() {
    QPointer<LoopbackListener> listener = listener_;
    // finished() is emitted once, so waiting on a listener that has already ended would never
    // resume.
    if (!listener || listener->isFinished()) {
        throw OAuthException(OAuthException::Kind::cancelled, QStringLiteral("No listener"));
    }
    QPointer<DesktopLoginManager> guard(this);
    const auto [received, parameters] =
        co_await qCoro(listener.data(), &LoopbackListener::finished);
    if (!received) {
        throw OAuthException(OAuthException::Kind::cancelled,
                             QStringLiteral("The sign-in in the browser did not finish"));
    }
    if (guard) {
        // A newer flow may have installed its own listener during the wait; only this flow's is
        // cleared.
        if (listener_ == listener) {
            listener_.clear();
        }
        if (listener) {
            listener->deleteLater();
        }
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->type() == Qt::Window) {
            window->raise();
            window->requestActivate();
        }
    }
    co_return parameters;
}

}  // namespace tandrel
