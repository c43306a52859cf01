#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>

#include "platform/call_outcome.h"
#include "platform/json.h"

namespace tandrel {

class MultiWindowChannel;

// A sub-window's end: connects to the main window named in its environment and introduces
// itself with its id and the main window's secret. A connection that failed or was lost is
// tried again by the next call, so a main window that was busy is not taken for gone.
class MultiWindowLink : public QObject {
    Q_OBJECT
  public:
    enum class State { idle, connecting, connected, unavailable };

    explicit MultiWindowLink(QObject* parent = nullptr);

    // Starts connecting; settles at once as unavailable when the environment names no main
    // window. The secret is taken out of the environment so no child process inherits it.
    void connectToMainWindow(qint64 windowId);
    State state() const { return state_; }
    // Connects again first when the connection is down; the whole call, connecting included,
    // ends by the deadline.
    QCoro::Task<CallOutcome> call(QString method, Json arguments,
                                  std::chrono::milliseconds deadline);
    void setCallHandler(std::function<bool(const QString&, const Json&)> handler);

  signals:
    // The connection is up (true) or there is none (false); once per attempt.
    void settled(bool connected);
    // An operation the main window asks of this window ({"op": ...}).
    void operationReceived(const Json& operation);
    // The main window went away after the connection was up.
    void lost();

  private:
    void attempt();
    void settle(bool connected);
    void onMessage(const Json& message);

    State state_ = State::idle;
    qint64 windowId_ = 0;
    QString server_;
    QByteArray secret_;
    QPointer<MultiWindowChannel> channel_;
    std::function<bool(const QString&, const Json&)> handler_;
};

}  // namespace tandrel
