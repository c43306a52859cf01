#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <chrono>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/call_outcome.h"
#include "platform/json.h"

class QLocalSocket;

namespace tandrel {

// One end of the connection between two windows of the program: length-prefixed JSON frames
// over a local socket, and method calls that complete when the other side's handler has run.
// A frame that is too large or not a JSON object ends the connection.
class MultiWindowChannel : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 kMaxFrameBytes = 1 << 20;

    // Handles a call from the other side and says whether it acted on it; the reply, with
    // that answer, goes back once it returns.
    using CallHandler = std::function<bool(const QString& method, const Json& arguments)>;

    // Takes ownership of the socket.
    explicit MultiWindowChannel(QLocalSocket* socket, QObject* parent = nullptr);
    ~MultiWindowChannel() override;

    bool isOpen() const;
    void send(const Json& message);
    void setCallHandler(CallHandler handler) { callHandler_ = std::move(handler); }
    // Completes with the other side's answer once its handler has returned; unreachable when
    // the connection ends first, timedOut when no answer came within the deadline.
    QCoro::Task<CallOutcome> call(QString method, Json arguments,
                                  std::chrono::milliseconds deadline);
    // Ends the connection; `reason` goes to the log when given.
    void drop(const QString& reason = {});

  signals:
    // Every frame other than calls and their replies.
    void received(const Json& message);
    // The connection ended (either side, or dropped); emitted once.
    void closed();
    // A reply arrived or the waiting calls were given up (internal to call()).
    void replied();

  private:
    void readFrames();
    void dispatch(const Json& message);
    void finishCalls();

    QLocalSocket* socket_;
    CallHandler callHandler_;
    // Calls waiting for their reply, by sequence number: how they finish.
    std::map<quint64, std::shared_ptr<std::optional<CallOutcome>>> pending_;
    quint64 nextSeq_ = 1;
    bool closed_ = false;
};

}  // namespace tandrel
