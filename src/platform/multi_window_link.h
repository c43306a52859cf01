#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include "platform/json.h"

namespace tandrel {

class MultiWindowChannel;

// A sub-window's end: connects to the main window named in its environment and introduces
// itself with its id and the main window's secret.
class MultiWindowLink : public QObject {
    Q_OBJECT
  public:
    enum class State { idle, connecting, connected, unavailable };

    explicit MultiWindowLink(QObject* parent = nullptr);

    // Starts connecting; settles at once as unavailable when the environment names no main
    // window. The secret is taken out of the environment so no child process inherits it.
    void connectToMainWindow(qint64 windowId);
    State state() const { return state_; }
    // Waits for the connection to settle; false when there is no main window to hear it.
    QCoro::Task<bool> call(QString method, Json arguments);
    void setCallHandler(std::function<void(const QString&, const Json&)> handler);

  signals:
    // The connection is up (true) or there is none (false); once.
    void settled(bool connected);
    // An operation the main window asks of this window ({"op": ...}).
    void operationReceived(const Json& operation);
    // The main window went away after the connection was up.
    void lost();

  private:
    void settle(bool connected);
    void onMessage(const Json& message);

    State state_ = State::idle;
    QPointer<MultiWindowChannel> channel_;
    std::function<void(const QString&, const Json&)> handler_;
};

}  // namespace tandrel
