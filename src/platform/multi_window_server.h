#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "platform/call_outcome.h"
#include "platform/json.h"

class QLocalServer;

namespace tandrel {

class MultiWindowChannel;

// The main window's end: a local socket only this user can open, and a secret made for this
// run that every sub-window must show before it is heard. Operations for a window that has not
// connected yet wait for it; a window that has not connected by the connect deadline is
// forgotten.
class MultiWindowServer : public QObject {
    Q_OBJECT
  public:
    // Says whether it acted on the call.
    using CallHandler =
        std::function<bool(const QString& method, const Json& arguments, qint64 fromWindowId)>;

    explicit MultiWindowServer(QObject* parent = nullptr);
    ~MultiWindowServer() override;

    // Opens the socket once; false (logged) when it cannot be opened.
    bool listen();
    QString serverName() const;
    const QByteArray& secret() const { return secret_; }

    // A sub-window this process started: `pid` is ended if it is closed before it connects.
    void expect(qint64 id, qint64 pid);
    // How long a started window has to connect (measured from expect).
    void setConnectDeadline(std::chrono::milliseconds deadline) { connectDeadline_ = deadline; }
    // Whether the window is started and not yet forgotten, connected or not.
    bool isExpected(qint64 id) const { return windows_.count(id) != 0; }
    bool isConnected(qint64 id) const;
    // Sends an operation ({"op": ...}) now, or once the window has connected.
    void sendOperation(qint64 id, Json operation);
    QCoro::Task<CallOutcome> call(qint64 id, QString method, Json arguments,
                                  std::chrono::milliseconds deadline);
    // Forgets the window; one that never connected is ended.
    void forget(qint64 id);
    void setCallHandler(CallHandler handler) { handler_ = std::move(handler); }

  signals:
    void windowConnected(qint64 id);
    void windowClosed(qint64 id);

  private:
    struct Window {
        qint64 pid = 0;
        QPointer<MultiWindowChannel> channel;
        std::vector<Json> waiting;
    };

    void accept();
    void expire(qint64 id);
    void authenticate(MultiWindowChannel* channel, const Json& message);

    QLocalServer* server_;
    QByteArray secret_;
    CallHandler handler_;
    std::map<qint64, Window> windows_;
    std::chrono::milliseconds connectDeadline_ = std::chrono::minutes(2);
};

}  // namespace tandrel
