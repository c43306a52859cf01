#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <memory>
#include <vector>

class QTcpSocket;

namespace tandrel::testing {

// A loopback HTTP/1.1 peer in the test's own thread that reads each request as a storage server
// would (head, then Content-Length bytes of body), then does what its conduct says: answer,
// drop the connection, stop reading or stay mute. Connection n follows conducts[n], the last one
// repeating; what each connection received is kept.
class ScriptedPeer : public QObject {
  public:
    struct Conduct {
        enum class Act { answer, drop, stopReading, stayMute };
        Act act = Act::answer;
        qint64 at = -1;  // body bytes read before acting; -1: the whole body
        // Written by Act::answer; the peer closes after answering a whole body and reads no more
        // after answering early.
        QByteArray answer;
        qint64 pauseAt = -1;  // reading stops for pauseMs once this many body bytes are in
        int pauseMs = 0;
    };
    struct Seen {
        QByteArray head;       // request line and headers
        qint64 expected = -1;  // the request's Content-Length, once its head is in
        qint64 received = 0;   // body bytes
        QByteArray tail;       // the last bytes of the body
        bool closed = false;   // the connection has ended
    };

    explicit ScriptedPeer(std::vector<Conduct> conducts);
    ~ScriptedPeer() override;

    QUrl url(const QString& scheme = QStringLiteral("http")) const;
    const std::vector<Seen>& seen() const { return seen_; }
    // Reads again on every connection, so that their ends can be seen.
    void resume();

  private:
    struct Link;

    void accept(QTcpSocket* socket);
    void read(Link& link);
    void act(Link& link);

    QTcpServer server_;
    std::vector<Conduct> conducts_;
    std::vector<std::unique_ptr<Link>> links_;
    std::vector<Seen> seen_;
};

}  // namespace tandrel::testing
