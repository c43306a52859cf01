#include "scripted_peer.h"

#include <QTcpSocket>
#include <QTimer>

namespace tandrel::testing {

namespace {

qint64 contentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:")) {
            return trimmed.mid(15).trimmed().toLongLong();
        }
    }
    return 0;
}

}  // namespace

struct ScriptedPeer::Link {
    QTcpSocket* socket = nullptr;
    Conduct conduct;
    size_t index = 0;
    QByteArray head;
    bool inBody = false;
    bool acted = false;
    bool stopped = false;
    bool paused = false;
    bool pausedOnce = false;
};

ScriptedPeer::ScriptedPeer(std::vector<Conduct> conducts) : conducts_(std::move(conducts)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            accept(socket);
        }
    });
}

ScriptedPeer::~ScriptedPeer() = default;

QUrl ScriptedPeer::url(const QString& scheme) const {
    return QUrl(
        QStringLiteral("%1://127.0.0.1:%2/storage/bucket").arg(scheme).arg(server_.serverPort()));
}

void ScriptedPeer::resume() {
    for (auto& link : links_) {
        link->stopped = false;
        read(*link);
    }
}

void ScriptedPeer::accept(QTcpSocket* socket) {
    socket->setParent(this);
    // A small buffer, so that not reading holds the client back.
    socket->setReadBufferSize(256 * 1024);
    auto link = std::make_unique<Link>();
    link->socket = socket;
    link->conduct = conducts_[std::min(links_.size(), conducts_.size() - 1)];
    link->index = seen_.size();
    seen_.emplace_back();
    Link* raw = link.get();
    links_.push_back(std::move(link));
    connect(socket, &QTcpSocket::readyRead, this, [this, raw] { read(*raw); });
    connect(socket, &QTcpSocket::disconnected, this,
            [this, raw] { seen_[raw->index].closed = true; });
    read(*raw);
}

void ScriptedPeer::read(Link& link) {
    Seen& seen = seen_[link.index];
    while (!link.stopped && !link.paused &&
           link.socket->state() != QAbstractSocket::UnconnectedState) {
        QByteArray data = link.socket->read(64 * 1024);
        if (!link.inBody) {
            link.head += data;
            const qsizetype end = link.head.indexOf("\r\n\r\n");
            if (end < 0) {
                if (data.isEmpty()) {
                    return;
                }
                continue;
            }
            data = link.head.mid(end + 4);
            link.head.truncate(end + 4);
            link.inBody = true;
            seen.head = link.head;
            seen.expected = contentLength(link.head);
        } else if (data.isEmpty()) {
            return;
        }
        seen.received += data.size();
        seen.tail = (seen.tail + data).right(64);
        const Conduct& conduct = link.conduct;
        if (conduct.pauseAt >= 0 && !link.pausedOnce && seen.received >= conduct.pauseAt) {
            link.paused = link.pausedOnce = true;
            QTimer::singleShot(conduct.pauseMs, this, [this, &link] {
                link.paused = false;
                read(link);
            });
            return;
        }
        if (!link.acted && seen.received >= (conduct.at < 0 ? seen.expected : conduct.at)) {
            act(link);
        }
    }
}

void ScriptedPeer::act(Link& link) {
    link.acted = true;
    switch (link.conduct.act) {
        case Conduct::Act::answer:
            link.socket->write(link.conduct.answer);
            if (link.conduct.at < 0) {
                link.socket->disconnectFromHost();
            } else {
                link.stopped = true;
            }
            break;
        case Conduct::Act::drop:
            link.stopped = true;
            link.socket->abort();
            break;
        case Conduct::Act::stopReading:
            link.stopped = true;
            break;
        case Conduct::Act::stayMute:
            break;
    }
}

}  // namespace tandrel::testing
