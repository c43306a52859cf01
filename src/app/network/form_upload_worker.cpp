/*
 * Carries one multipart request and its answer over a socket, in the thread the worker was moved
 * to. start() builds the head and connects; once the connection is up, startSending() writes the
 * head and pump() feeds the body in pieces, called again as the socket drains. Incoming bytes pass
 * through the response parser and leave as head, data and succeeded signals. A connection lost
 * before any answer is replaced once by resend(). Success, failure and abort all go through
 * finish(), which drops the socket and emits done; finished_ then turns later events into no-ops.
 */
#include "app/network/form_upload_worker.h"

#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

namespace tandrel {

namespace {

// Large pieces keep the system calls few; the backlog bounds what sits in memory.
constexpr qint64 kChunkBytes = 256 * 1024;
// The limit is checked before a piece is added, so the backlog can reach about 1.25 MiB.
constexpr qint64 kBacklogBytes = 1024 * 1024;
constexpr int kReportIntervalMs = 20;

QNetworkReply::NetworkError replyError(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return QNetworkReply::ConnectionRefusedError;
        case QAbstractSocket::RemoteHostClosedError:
            return QNetworkReply::RemoteHostClosedError;
        case QAbstractSocket::HostNotFoundError:
            return QNetworkReply::HostNotFoundError;
        case QAbstractSocket::SocketTimeoutError:
            return QNetworkReply::TimeoutError;
        case QAbstractSocket::SslHandshakeFailedError:
            return QNetworkReply::SslHandshakeFailedError;
        case QAbstractSocket::ProxyConnectionRefusedError:
            return QNetworkReply::ProxyConnectionRefusedError;
        case QAbstractSocket::ProxyConnectionClosedError:
            return QNetworkReply::ProxyConnectionClosedError;
        case QAbstractSocket::ProxyNotFoundError:
            return QNetworkReply::ProxyNotFoundError;
        case QAbstractSocket::ProxyConnectionTimeoutError:
            return QNetworkReply::ProxyTimeoutError;
        case QAbstractSocket::ProxyAuthenticationRequiredError:
            return QNetworkReply::ProxyAuthenticationRequiredError;
        case QAbstractSocket::ProxyProtocolError:
            return QNetworkReply::UnknownProxyError;
        default:
            return QNetworkReply::UnknownNetworkError;
    }
}

// Such a character in a header value would end the line early and turn the rest into further lines
// of the request.
bool breaksLine(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

// Headers this exchange writes itself.
bool isFraming(const QByteArray& name) {
    for (const char* own : {"host", "content-length", "content-type", "transfer-encoding",
                            "connection", "proxy-authorization"}) {
        if (name.compare(own, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QByteArray hostField(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 address needs brackets, or its colons could not be told from the one before the
    // port.
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    const int standard = url.scheme() == QLatin1String("https") ? 443 : 80;
    // The port is named only when it differs from the scheme's own: https on 8443 gives
    // "host:8443", on 443 just "host".
    if (url.port() != -1 && url.port() != standard) {
        host += ':' + QByteArray::number(url.port());
    }
    return host;
}

}  // namespace

FormUploadWorker::FormUploadWorker(FormUploadRoute route, std::unique_ptr<MultipartFormBody> body)
    : route_(std::move(route)), body_(std::move(body)), reportTimer_(new QTimer(this)) {
    // Reports are spaced out, but the latest one always follows: the HTTP client reads a pause
    // in them as a stalled upload.
    reportTimer_->setSingleShot(true);
    // The timer is a child of the worker, so moveToThread() takes it along and report() runs in
    // the upload thread.
    connect(reportTimer_, &QTimer::timeout, this, &FormUploadWorker::report);
}

FormUploadWorker::~FormUploadWorker() = default;

// Sets *problem and returns nothing when the method or a header is malformed; start() then fails
// before a socket is opened.
QByteArray FormUploadWorker::requestHead(QString* problem) const {
    const QUrl& url = route_.url;
    QByteArray target;
    if (route_.forwardProxy) {
        // A forwarding proxy needs the whole address in the request line. User info and fragment
        // are left out, as they do not belong in it.
        target = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded();
    } else {
        target = url.path(QUrl::FullyEncoded).toLatin1();
        // The request line may not have an empty target, so an address without a path asks for
        // "/".
        if (target.isEmpty()) {
            target = "/";
        }
        if (url.hasQuery()) {
            target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        }
    }
    if (!isHttpToken(route_.method)) {
        *problem = QStringLiteral("The request method is not a valid token");
        return {};
    }
    QByteArray head =
        route_.method + ' ' + target + " HTTP/1.1\r\nHost: " + hostField(url) + "\r\n";
    bool mimeVersion = false;
    for (const auto& [name, value] : route_.headers) {
        if (!isHttpToken(name) || breaksLine(value)) {
            *problem = QStringLiteral("The request header %1 is malformed")
                           .arg(QString::fromLatin1(name.left(64)));
            return {};
        }
        // A caller's own version of these headers is silently dropped, so that it cannot
        // contradict the ones written here.
        if (isFraming(name)) {
            continue;
        }
        mimeVersion |= name.compare("mime-version", Qt::CaseInsensitive) == 0;
        head += name + ": " + value + "\r\n";
    }
    if (!mimeVersion) {
        head += "MIME-Version: 1.0\r\n";
    }
    head += "Content-Type: " + body_->contentType() + "\r\n";
    // The server reads exactly this many body bytes, so the size must match what pump() reads
    // until atEnd().
    head += "Content-Length: " + QByteArray::number(body_->size()) + "\r\n";
    // One exchange per connection: the socket goes with the answer.
    head += "Connection: close\r\n";
    if (route_.forwardProxy && !route_.proxy.user().isEmpty()) {
        const QByteArray credentials =
            (route_.proxy.user() + ':' + route_.proxy.password()).toUtf8().toBase64();
        head += "Proxy-Authorization: Basic " + credentials + "\r\n";
    }
    return head + "\r\n";
}

void FormUploadWorker::start() {
    QString problem;
    head_ = requestHead(&problem);
    if (!problem.isEmpty()) {
        fail(QNetworkReply::ProtocolInvalidOperationError, problem);
        return;
    }
    // One buffer serves all pieces, since the socket keeps its own copy of what is written.
    chunk_.resize(kChunkBytes);
    connectSocket();
}

void FormUploadWorker::connectSocket() {
    const bool tls = route_.url.scheme() == QLatin1String("https");
    if (tls) {
        auto* socket = new QSslSocket(this);
        socket->setSslConfiguration(route_.tls);
        // With TLS, sending waits for the finished handshake rather than for the plain connection.
        connect(socket, &QSslSocket::encrypted, this, [this] {
            emit encrypted();
            startSending();
        });
        connect(socket, &QSslSocket::sslErrors, this,
                [this](const QList<QSslError>& errors) { sslErrors_ = errors; });
        // backlog() includes encrypted bytes, which can drain after the last bytesWritten. Without
        // this call pump() might not notice that the request is fully out.
        connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] { pump(); });
        socket_ = socket;
    } else {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, &FormUploadWorker::startSending);
    }
    connect(socket_, &QTcpSocket::bytesWritten, this, &FormUploadWorker::onBytesWritten);
    connect(socket_, &QTcpSocket::readyRead, this, &FormUploadWorker::onReadyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &FormUploadWorker::onSocketError);
    connect(socket_, &QTcpSocket::disconnected, this, &FormUploadWorker::onClosed);

    const QUrl& url = route_.url;
    QString host = url.host();
    quint16 port = quint16(url.port(tls ? 443 : 80));
    if (route_.forwardProxy) {
        host = route_.proxy.hostName();
        port = route_.proxy.port();
    } else {
        // For a tunnel or a direct connection the target stays the service's own host, and the
        // socket deals with the proxy.
        socket_->setProxy(route_.proxy);
    }
    if (tls) {
        static_cast<QSslSocket*>(socket_)->connectToHostEncrypted(host, port);
    } else {
        socket_->connectToHost(host, port);
    }
}

void FormUploadWorker::startSending() {
    connected_ = true;
    socket_->write(head_);
    pump();
}

qint64 FormUploadWorker::backlog() const {
    auto* tls = qobject_cast<QSslSocket*>(socket_);
    // A QSslSocket holds data in two places: plain bytes not yet encrypted and encrypted bytes not
    // yet sent.
    return socket_->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

void FormUploadWorker::pump() {
    if (finished_ || !connected_) {
        return;
    }
    while (!body_->atEnd() && backlog() < kBacklogBytes) {
        const qint64 count =
            body_->read(chunk_.data(), std::min(kChunkBytes, body_->size() - body_->position()));
        if (count < 0) {
            fail(QNetworkReply::UnknownContentError, body_->errorString());
            return;
        }
        if (socket_->write(chunk_.constData(), count) < 0) {
            return;  // the socket reports its own error
        }
    }
    // pump() keeps being called after the last byte, so the flag holds the signal to one per
    // connection. An empty backlog means the socket has passed everything on, not that the server
    // has read it.
    if (body_->atEnd() && backlog() == 0 && !requestSentReported_) {
        requestSentReported_ = true;
        emit requestSent();
    }
}

void FormUploadWorker::onBytesWritten(qint64 count) {
    written_ += count;
    // The head goes out first and is not part of the progress: with a head of 300 bytes, 200
    // written count as 0 and 1000 as 700.
    const qint64 sent = std::clamp(written_ - qint64(head_.size()), qint64(0), body_->size());
    if (sent > reported_) {
        // If the last report was 5 ms ago, the timer is set for the remaining 15 ms; after 35 ms
        // the result is negative and the report goes out at once. The final byte does not wait.
        const qint64 wait = sinceReport_.isValid() ? kReportIntervalMs - sinceReport_.elapsed() : 0;
        if (wait <= 0 || sent == body_->size()) {
            report();
        } else if (!reportTimer_->isActive()) {
            reportTimer_->start(int(wait));
        }
    }
    pump();
}

void FormUploadWorker::report() {
    reportTimer_->stop();
    const qint64 total = body_->size();
    // Computed afresh, because more bytes may have gone out between setting the timer and its
    // firing.
    const qint64 sent = std::clamp(written_ - qint64(head_.size()), qint64(0), total);
    if (finished_ || sent <= reported_) {
        return;
    }
    reported_ = sent;
    sinceReport_.start();
    emit progress(sent, total);
}

void FormUploadWorker::onReadyRead() {
    if (finished_) {
        return;
    }
    answer_.feed(socket_->readAll());
    deliverAnswer();
}

void FormUploadWorker::deliverAnswer() {
    if (answer_.failed()) {
        fail(QNetworkReply::ProtocolFailure, answer_.errorString());
        return;
    }
    if (answer_.headComplete() && !headDelivered_) {
        headDelivered_ = true;
        emit head(answer_.statusCode(), answer_.reasonPhrase(), answer_.headers());
    }
    // The head goes first, so the receiver knows status and headers before any body bytes.
    if (headDelivered_) {
        const QByteArray bytes = answer_.takeBody();
        if (!bytes.isEmpty()) {
            emit data(bytes);
        }
    }
    if (answer_.complete()) {
        // Also when the body is still going out: the server has answered and need not read on.
        emit succeeded();
        finish();
    }
}

void FormUploadWorker::onSocketError() {
    if (finished_) {
        return;
    }
    const QAbstractSocket::SocketError error = socket_->error();
    // A close by the server can be the normal end of an answer, so onClosed() decides whether it
    // is an error.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onClosed();
        return;
    }
    QString message = socket_->errorString();
    if (error == QAbstractSocket::SslHandshakeFailedError && !sslErrors_.isEmpty()) {
        QStringList reasons;
        for (const QSslError& sslError : sslErrors_) {
            reasons << sslError.errorString();
        }
        message = QStringLiteral("SSL handshake failed: ") + reasons.join(QStringLiteral(", "));
    }
    fail(replyError(error), message);
}

void FormUploadWorker::onClosed() {
    if (finished_) {
        return;
    }
    // Bytes may still sit in the socket when it closes; they are parsed before the answer is
    // judged.
    answer_.feed(socket_->readAll());
    if (answer_.complete() || answer_.failed()) {
        deliverAnswer();
        return;
    }
    // Only a connection that was ready for sending is replaced, and only while no part of an
    // answer has arrived. A second loss falls through to the failure below.
    if (!answer_.started() && connected_ && !resent_) {
        resend();
        return;
    }
    // Tells the parser that no more bytes will come, which can itself complete an answer;
    // otherwise the parser supplies the error text.
    answer_.closed();
    if (answer_.complete()) {
        deliverAnswer();
        return;
    }
    fail(QNetworkReply::RemoteHostClosedError, answer_.errorString());
}

void FormUploadWorker::resend() {
    // As QNetworkAccessManager does: a connection lost before any answer may have been closed for
    // reasons of its own, so the request goes once more, from the first byte, on a new one.
    resent_ = true;
    dropSocket();
    body_->rewind();
    answer_ = HttpResponseParser();
    sslErrors_.clear();
    // The counters belong to one connection. Kept, they would add both attempts together; reset,
    // progress starts again from zero.
    written_ = 0;
    reported_ = 0;
    reportTimer_->stop();
    sinceReport_.invalidate();
    connected_ = false;
    requestSentReported_ = false;
    connectSocket();
}

void FormUploadWorker::dropSocket() {
    if (socket_) {
        // The signals are cut before abort(), whose disconnected signal would otherwise lead back
        // into onClosed(). Deletion is deferred because this can run inside a slot called by the
        // socket itself.
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
}

void FormUploadWorker::fail(QNetworkReply::NetworkError code, const QString& message) {
    if (finished_) {
        return;
    }
    emit failed(code, message);
    finish();
}

void FormUploadWorker::abort() {
    finish();
}

void FormUploadWorker::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    reportTimer_->stop();
    dropSocket();
    // Ends the thread through the direct connection to quit(); the reply's destructor waits for
    // this.
    emit done();
}

}  // namespace tandrel
