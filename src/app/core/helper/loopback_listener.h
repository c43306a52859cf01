#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace tandrel {

// The loopback HTTP listener that waits for the browser's OAuth redirect. It binds both loopback
// addresses (IPv4 and, where the system has it, IPv6) on one port the system picks, and accepts exactly one request: GET on the
// expected path whose `state` matches. Anything else gets a plain 400 and the wait goes on.
// It ends once: with the redirect's query parameters, or without them when closed or timed out.
class LoopbackListener : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultTimeoutMs = 5 * 60 * 1000;
    static constexpr const char* kAnswer = "Authenticated! You can close this tab.\n";

    LoopbackListener(QString path, QString expectedState, QObject* parent = nullptr);
    ~LoopbackListener() override;

    // Starts listening; false when no port could be bound.
    bool open(int timeoutMs = kDefaultTimeoutMs);
    quint16 port() const;
    bool isFinished() const { return finished_; }
    // Stops waiting; the flow ends without parameters.
    void close();

  signals:
    void finished(bool received, const QMap<QString, QString>& parameters);

  private:
    void onNewConnection(QTcpServer* server);
    void onReadyRead(QTcpSocket* socket);
    void finish(bool received, const QMap<QString, QString>& parameters);
    static void answer(QTcpSocket* socket, int status, const QByteArray& reason,
                       const QByteArray& body);

    QString path_;
    QString expectedState_;
    static constexpr int kBindAttempts = 8;

    QTcpServer* server_;
    QTcpServer* server6_;
    QTimer timeout_;
    bool finished_ = false;
};

}  // namespace tandrel
