#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include "app/core/helper/loopback_listener.h"

namespace tandrel {

// The browser side of a desktop sign-in: a loopback listener for the redirect and the launch of
// the system browser. One flow at a time: opening a listener closes the earlier one, whose flow
// then fails.
class DesktopLoginManager : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kRedirectPath = "/auth";

    explicit DesktopLoginManager(QObject* parent = nullptr);
    ~DesktopLoginManager() override;

    // Opens the address in the system browser; throws OAuthException "Could not launch ..."
    // when the system can't.
    void redirect(const QUrl& address);
    // Waits for the matching redirect, answers it, closes the listener and returns its query
    // parameters. Throws OAuthException when the listener is closed or times out first.
    QCoro::Task<QMap<QString, QString>> listen();

    // How long a flow waits for the browser.
    void setTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }
    bool isListening() const { return listener_ && !listener_->isFinished(); }

  protected:
    // Closes any earlier listener and opens a new one that expects `state`; returns its port.
    quint16 openListener(const QString& expectedState);
    void closeListener();

  private:
    QPointer<LoopbackListener> listener_;
    int timeoutMs_ = LoopbackListener::kDefaultTimeoutMs;
};

}  // namespace tandrel
