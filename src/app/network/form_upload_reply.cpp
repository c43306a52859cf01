/*
 * Presents an upload that runs in its own thread as an ordinary network reply. The constructor
 * checks the address, picks a proxy and starts a FormUploadWorker in a new thread; the worker's
 * signals come back queued to the reply's thread, where they fill the headers and the receive
 * buffer that readData() empties. Success, failure and abort all end in finishWith(), which acts
 * only once. Signals still queued at that point find the reply finished and are ignored.
 */
#include "app/network/form_upload_reply.h"

#include <QNetworkProxyFactory>
#include <QSslConfiguration>
#include <cstring>

#include "app/network/form_upload_worker.h"

namespace tandrel {

namespace {

// The first usable proxy of the application's choice, as QNetworkAccessManager picks it: plain
// http may go through an HTTP proxy as a request to it, anything else needs a tunnel (which
// includes a direct connection).
bool chooseProxy(FormUploadRoute* route) {
    const bool tls = route->url.scheme() == QLatin1String("https");
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(route->url));
    for (const QNetworkProxy& proxy : proxies) {
        const bool forwards = (proxy.type() == QNetworkProxy::HttpProxy ||
                               proxy.type() == QNetworkProxy::HttpCachingProxy) &&
                              proxy.capabilities().testFlag(QNetworkProxy::CachingCapability);
        // An https address skips this branch, so an HTTP proxy serves it only if it can also
        // tunnel. The order of the list decides between several usable proxies.
        if (!tls && forwards) {
            route->proxy = proxy;
            route->forwardProxy = true;
            return true;
        }
        if (proxy.capabilities().testFlag(QNetworkProxy::TunnelingCapability)) {
            route->proxy = proxy;
            return true;
        }
    }
    return false;
}

}  // namespace

FormUploadReply::FormUploadReply(const QByteArray& method, const QUrl& url,
                                 const HttpHeaders& headers,
                                 std::unique_ptr<MultipartFormBody> body, QObject* parent)
    : QNetworkReply(parent) {
    // Address, operation and open mode are set before start(), which reads the address back
    // through url().
    setRequest(QNetworkRequest(url));
    setUrl(url);
    setOperation(QNetworkAccessManager::CustomOperation);
    QIODevice::open(QIODevice::ReadOnly);
    start(method, headers, std::move(body));
}

FormUploadReply::~FormUploadReply() {
    // There is no thread when start() refused the address or found no proxy.
    if (thread_) {
        // The worker ends its thread once it has dropped the connection.
        QMetaObject::invokeMethod(worker_.get(), &FormUploadWorker::abort, Qt::QueuedConnection);
        // worker_ is deleted from this thread, which is allowed only once its own thread has
        // stopped, hence the wait before the members are destroyed.
        thread_->wait();
    }
}

void FormUploadReply::start(const QByteArray& method, const HttpHeaders& headers,
                            std::unique_ptr<MultipartFormBody> body) {
    const QUrl target = url();
    const QString scheme = target.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        failLater(QNetworkReply::ProtocolUnknownError,
                  QStringLiteral("Protocol \"%1\" is unknown").arg(scheme));
        return;
    }
    if (target.host().isEmpty()) {
        failLater(QNetworkReply::HostNotFoundError, QStringLiteral("The address has no host"));
        return;
    }
    FormUploadRoute route;
    route.url = target;
    route.method = method;
    route.headers = headers;
    route.tls = QSslConfiguration::defaultConfiguration();
    // The worker writes and parses HTTP/1.1 only, so the TLS handshake must not settle on another
    // protocol.
    route.tls.setAllowedNextProtocols({QByteArray(QSslConfiguration::NextProtocolHttp1_1)});
    if (!chooseProxy(&route)) {
        failLater(QNetworkReply::ProxyNotFoundError, QStringLiteral("No suitable proxy found"));
        return;
    }

    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("form upload"));
    worker_ = std::make_unique<FormUploadWorker>(std::move(route), std::move(body));
    // The worker has no parent, which moveToThread() requires. From here on it is reached only
    // through signals and queued calls.
    worker_->moveToThread(thread_.get());
    FormUploadWorker* worker = worker_.get();
    connect(thread_.get(), &QThread::started, worker, &FormUploadWorker::start);
    // The QThread object belongs to the creating thread, so a queued quit() would need that
    // thread's event loop. The destructor blocks it in wait(), and the two would wait for each
    // other; quit() may be called from another thread.
    connect(worker, &FormUploadWorker::done, thread_.get(), &QThread::quit, Qt::DirectConnection);
    // The check matters because abort() finishes the reply at once, while signals sent earlier by
    // the worker may still be queued.
    connect(worker, &FormUploadWorker::encrypted, this, [this] {
        if (!isFinished()) {
            emit encrypted();
        }
    });
    connect(worker, &FormUploadWorker::progress, this, [this](qint64 sent, qint64 total) {
        if (!isFinished()) {
            emit uploadProgress(sent, total);
        }
    });
    connect(worker, &FormUploadWorker::requestSent, this, [this] {
        if (!isFinished()) {
            emit requestSent();
        }
    });
    connect(worker, &FormUploadWorker::head, this, &FormUploadReply::onHead);
    connect(worker, &FormUploadWorker::data, this, &FormUploadReply::onData);
    connect(worker, &FormUploadWorker::succeeded, this,
            [this] { finishWith(QNetworkReply::NoError, QString()); });
    connect(worker, &FormUploadWorker::failed, this, &FormUploadReply::finishWith);
    thread_->start();
}

void FormUploadReply::onHead(int status, const QByteArray& reason, const HttpHeaders& headers) {
    if (isFinished()) {
        return;
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, reason);
    for (const auto& [name, value] : headers) {
        // Repeated headers read as one, as QNetworkAccessManager joins them.
        QByteArray joined = rawHeader(name);
        // Two "Vary" headers with values a and b read as "a, b". Cookies are joined by a line
        // break instead, since a comma can occur inside one, for example in its expiry date.
        if (!joined.isEmpty()) {
            joined += name.compare("set-cookie", Qt::CaseInsensitive) == 0 ? "\n" : ", ";
        }
        setRawHeader(name, joined + value);
    }
    emit metaDataChanged();
}

void FormUploadReply::onData(const QByteArray& bytes) {
    if (isFinished()) {
        return;
    }
    received_.append(bytes);
    // Counted apart from received_, which shrinks to nothing whenever the reader catches up.
    receivedTotal_ += bytes.size();
    emit readyRead();
    const QVariant length = header(QNetworkRequest::ContentLengthHeader);
    // A total of -1 tells listeners that the length is unknown.
    emit downloadProgress(receivedTotal_, length.isValid() ? length.toLongLong() : -1);
}

// The first result wins. The error and the finished state are set before the signals go out, so a
// slot that queries the reply sees its final state.
void FormUploadReply::finishWith(QNetworkReply::NetworkError code, const QString& message) {
    if (isFinished()) {
        return;
    }
    if (code != QNetworkReply::NoError) {
        setError(code, message);
    }
    setFinished(true);
    if (code != QNetworkReply::NoError) {
        emit errorOccurred(code);
    }
    emit finished();
}

void FormUploadReply::failLater(QNetworkReply::NetworkError code, const QString& message) {
    // As QNetworkAccessManager reports early failures: once the caller has connected.
    QMetaObject::invokeMethod(
        this, [this, code, message] { finishWith(code, message); }, Qt::QueuedConnection);
}

void FormUploadReply::abort() {
    if (isFinished()) {
        return;
    }
    // The worker is told to drop its connection later, in its own thread, but the reply finishes
    // now. Without a worker, an early failure may still be queued; it then finds the reply
    // finished.
    if (worker_) {
        QMetaObject::invokeMethod(worker_.get(), &FormUploadWorker::abort, Qt::QueuedConnection);
    }
    finishWith(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 FormUploadReply::bytesAvailable() const {
    // The base class counts what QIODevice has already buffered; the rest is what readData() has
    // not handed out yet.
    return QNetworkReply::bytesAvailable() + received_.size() - readPosition_;
}

qint64 FormUploadReply::readData(char* data, qint64 maxSize) {
    // With 100 bytes received, 60 of them read and room for 64, this gives 40; the position then
    // reaches 100 and the buffer is cleared.
    const qint64 count = std::min(maxSize, qint64(received_.size()) - readPosition_);
    if (count <= 0) {
        // Zero means that more may come, -1 that the answer has ended.
        return isFinished() ? -1 : 0;
    }
    std::memcpy(data, received_.constData() + readPosition_, size_t(count));
    readPosition_ += count;
    if (readPosition_ == received_.size()) {
        received_.clear();
        readPosition_ = 0;
    }
    return count;
}

}  // namespace tandrel
