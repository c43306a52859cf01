#include "app/core/helper/loopback_listener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace tandrel {

namespace {

// A request line and headers larger than this are not a browser redirect.
constexpr int kMaxHeaderBytes = 16 * 1024;

QMap<QString, QString> queryParameters(const QUrl& url) {
    // As in form encoding, "+" stands for a space.
    QString query = url.query(QUrl::FullyEncoded);
    query.replace(QLatin1Char('+'), QStringLiteral("%20"));
    QMap<QString, QString> parameters;
    for (const auto& [name, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded)) {
        if (!parameters.contains(name)) {
            parameters.insert(name, value);
        }
    }
    return parameters;
}

}  // namespace

LoopbackListener::LoopbackListener(QString path, QString expectedState, QObject* parent)
    : QObject(parent),
      path_(std::move(path)),
      expectedState_(std::move(expectedState)),
      server_(new QTcpServer(this)),
      server6_(new QTcpServer(this)) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, &LoopbackListener::close);
    for (QTcpServer* server : {server_, server6_}) {
        connect(server, &QTcpServer::newConnection, this,
                [this, server] { onNewConnection(server); });
    }
}

LoopbackListener::~LoopbackListener() {
    // Whoever waits must not wait forever on a listener that is gone.
    finish(false, {});
}

bool LoopbackListener::open(int timeoutMs) {
    // The redirect names "localhost", which the browser may resolve to either loopback
    // address: both listen on one port. A system without IPv6 has only the first.
    const bool hasIpv6 = QTcpServer().listen(QHostAddress::LocalHostIPv6, 0);
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        if (!server_->listen(QHostAddress::LocalHost, 0)) {
            return false;
        }
        if (!hasIpv6 || server6_->listen(QHostAddress::LocalHostIPv6, server_->serverPort())) {
            timeout_.start(timeoutMs);
            return true;
        }
        // Someone holds that port on IPv6: try another.
        server_->close();
    }
    return false;
}

quint16 LoopbackListener::port() const {
    return server_->serverPort();
}

void LoopbackListener::close() {
    finish(false, {});
}

void LoopbackListener::onNewConnection(QTcpServer* server) {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void LoopbackListener::onReadyRead(QTcpSocket* socket) {
    if (finished_ || socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > kMaxHeaderBytes) {
            answer(socket, 400, "Bad Request", "Bad Request\n");
        } else {
            socket->setProperty("buffer", buffer);
        }
        return;
    }
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    const QUrl target = requestLine.size() == 3 ? QUrl::fromEncoded(requestLine[1]) : QUrl();
    const bool isGet = requestLine.size() == 3 && requestLine[0] == "GET";
    const QMap<QString, QString> parameters = queryParameters(target);
    const bool matches = isGet && target.isValid() && target.path() == path_ &&
                         parameters.value(QStringLiteral("state")) == expectedState_;
    if (!matches) {
        answer(socket, 400, "Bad Request", "Bad Request\n");
        return;
    }
    answer(socket, 200, "OK", kAnswer);
    finish(true, parameters);
}

void LoopbackListener::answer(QTcpSocket* socket, int status, const QByteArray& reason,
                              const QByteArray& body) {
    socket->setProperty("answered", true);
    // The answer must reach the browser even when the listener goes away right after.
    socket->setParent(nullptr);
    QTimer::singleShot(10000, socket, &QObject::deleteLater);
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    response += "content-type: text/plain\r\n";
    response += "content-length: " + QByteArray::number(body.size()) + "\r\n";
    response += "connection: close\r\n\r\n";
    response += body;
    socket->write(response);
    socket->disconnectFromHost();
}

void LoopbackListener::finish(bool received, const QMap<QString, QString>& parameters) {
    if (finished_) {
        return;
    }
    finished_ = true;
    timeout_.stop();
    // Stop accepting; a socket still answering keeps its own life until it disconnects.
    server_->close();
    server6_->close();
    emit finished(received, parameters);
}

}  // namespace tandrel
