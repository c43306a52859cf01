/*
 * Carries an HttpRequest through one network exchange and hands back an HttpResponse or throws an
 * HttpFailure. The verb helpers build a request from the base options and pass it to send, which
 * runs the interceptors around transfer; transfer gets a reply from startReply, waits for it and
 * sorts the outcome. Forms use a FormUploadReply and other requests the QNetworkAccessManager, but
 * one timer watches both through the common QNetworkReply signals. The phase, expiry and progress
 * of an exchange belong to that exchange alone, so several can run at once.
 */
#include "app/network/http_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <mutex>

#include "app/network/address_scrubber.h"
#include "app/network/form_upload_reply.h"
#include "app/network/multipart_form_body.h"
#include "flavors/settings.h"

namespace tandrel {

Q_LOGGING_CATEGORY(lcHttp, "tandrel.http")

namespace {

// Names the limit that the timer of an exchange enforces. It moves forward, except that an upload
// starting over takes it back to sending.
enum class Phase { connecting, sending, receiving };

}  // namespace

HttpClient::HttpClient(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    // Done here so that the default TLS configuration is complete before this client's first
    // request.
    installExtraCaCertificates();
}

HttpClient::~HttpClient() = default;

void HttpClient::installExtraCaCertificates() {
    static std::once_flag once;
    // The default configuration is shared by the whole process, so a second client must not add
    // the certificates again. The early returns count as the one run too: a CA file configured
    // later is not picked up.
    std::call_once(once, [] {
        const QString path = Settings::current().caFile;
        if (path.isEmpty()) {
            return;
        }
        if (!QSslSocket::supportsSsl()) {
            qCWarning(lcHttp) << "no TLS backend; the extra CA file is not used";
            return;
        }
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
        if (certificates.isEmpty()) {
            qCWarning(lcHttp) << "no certificate could be read from the CA file" << path;
            return;
        }
        // Works on a copy of the current default, so the CA certificates already in it stay and
        // the extra ones join them.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(certificates);
        QSslConfiguration::setDefaultConfiguration(configuration);
    });
}

HttpRequest HttpClient::makeRequest(const QString& method, const QString& url,
                                    const Json& query) const {
    QString address = url;
    // An address with a scheme is used as it is. No slash is inserted when joining: a base ending
    // in "//api/" and the url "items" give "//api/items".
    if (!baseUrl_.isEmpty() && QUrl(url).isRelative()) {
        // Joined as text: the service's base address ends in "//api/", which resolving would lose.
        address = baseUrl_ + url;
    }
    HttpRequest request;
    request.method = method;
    // Anything but an object becomes an empty object, so the query kept in the request and the one
    // encoded in its url agree.
    request.query = query.is_object() ? query : Json::object();
    request.url = HttpRequest::urlWithQuery(address, request.query);
    // The send limit is not among the base options; sendTimeoutMs keeps the value a new
    // HttpRequest has.
    request.connectTimeoutMs = connectTimeoutMs_;
    request.receiveTimeoutMs = receiveTimeoutMs_;
    return request;
}

QCoro::Task<HttpResponse> HttpClient::get(const QString& url, Json query) {
    co_return co_await send(makeRequest(QStringLiteral("GET"), url, query));
}

QCoro::Task<HttpResponse> HttpClient::post(const QString& url, std::optional<Json> body,
                                           Json query) {
    HttpRequest request = makeRequest(QStringLiteral("POST"), url, query);
    // An empty optional sends no body, whereas a JSON null is a body and goes out as the text
    // null.
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::put(const QString& url, std::optional<Json> body,
                                          Json query) {
    HttpRequest request = makeRequest(QStringLiteral("PUT"), url, query);
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::del(const QString& url, std::optional<Json> body,
                                          Json query) {
    HttpRequest request = makeRequest(QStringLiteral("DELETE"), url, query);
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    // The list may be rebuilt for another call while this one is in flight.
    const auto chain = interceptors_;
    // Each interceptor may change the request, and the next one sees the change. An exception
    // thrown here ends the call before anything is sent, without onError being called.
    for (const auto& interceptor : chain) {
        co_await interceptor->onRequest(request);
    }
    std::optional<HttpFailure> failure;
    HttpResponse response;
    try {
        response = co_await transfer(request);
    } catch (const HttpFailure& caught) {
        failure = caught;
    }
    if (failure) {
        // A non-2xx answer arrives here as well, because transfer throws badResponse for it. Both
        // this loop and the one for answers run in list order, not in reverse.
        for (const auto& interceptor : chain) {
            interceptor->onError(request, *failure);
        }
        throw *failure;
    }
    for (const auto& interceptor : chain) {
        interceptor->onResponse(request, response);
    }
    co_return response;
}

QNetworkReply* HttpClient::startReply(const HttpRequest& request) {
    const QByteArray verb = request.method.toUpper().toLatin1();
    // The form takes precedence over body, and body over rawBody; only one of them is sent.
    if (request.formData) {
        // Files may be large: they go out through a reply of their own (see FormUploadReply).
        auto body = std::make_unique<MultipartFormBody>(*request.formData);
        return new FormUploadReply(verb, request.url, request.headers, std::move(body), this);
    }
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    // A bearer token must not follow a redirect to another origin.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                request.hasHeader("authorization")
                                    ? QNetworkRequest::SameOriginRedirectPolicy
                                    : QNetworkRequest::NoLessSafeRedirectPolicy);
    // HTTP/1.1 only: it reports when the request went out, which tells the timeouts apart.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QByteArray payload;
    if (request.body) {
        payload = QByteArray::fromStdString(request.body->dump());
        if (!request.hasHeader("content-type")) {
            networkRequest.setRawHeader("content-type", "application/json");
        }
    } else if (request.rawBody) {
        payload = *request.rawBody;
        if (!request.hasHeader("content-type")) {
            networkRequest.setRawHeader("content-type", "application/octet-stream");
        }
    }
    if (payload.isEmpty()) {
        // Without an upload device the reply reports when the request went out (requestSent),
        // which ends the connect phase; an empty device would hide it.
        if (verb == "POST" || verb == "PUT" || verb == "PATCH") {
            // States the empty body explicitly for the verbs that normally carry one, since a
            // server may refuse such a request with 411 when no length is given.
            networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        }
        return manager_->sendCustomRequest(networkRequest, verb);
    }
    return manager_->sendCustomRequest(networkRequest, verb, payload);
}

// Holds the request by reference across the wait, so the caller must keep it alive until the task
// ends. send does so by awaiting the task while the request sits in its own frame.
QCoro::Task<HttpResponse> HttpClient::transfer(const HttpRequest& request) {
    QPointer<QNetworkReply> reply = startReply(request);

    // One timer for the whole exchange; which limit it enforces follows the phase.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto phase = std::make_shared<Phase>(Phase::connecting);
    // Stays empty unless the timer fires, which tells a timeout apart from any other cancelled
    // exchange.
    auto expired = std::make_shared<std::optional<HttpFailure::Kind>>();
    const int connectMs = request.connectTimeoutMs;
    const int sendMs = request.sendTimeoutMs;
    const int receiveMs = request.receiveTimeoutMs;
    // Zero or less means no limit, and then a countdown left from the phase before must be
    // stopped. Starting a running timer begins the countdown again, so the send and receive limits
    // bound the gap between two signs of life, not the total: with 60000 ms, an answer with data
    // every 50 s never times out.
    const auto arm = [timer](int ms) {
        if (ms > 0) {
            timer->start(ms);
        } else {
            timer->stop();
        }
    };
    const auto enter = [phase, arm, sendMs, receiveMs](Phase next) {
        // Once the answer is awaited or arriving, a late sign of sending must not bring the send
        // limit back.
        if (*phase == Phase::receiving && next != Phase::receiving) {
            return;
        }
        *phase = next;
        arm(next == Phase::sending ? sendMs : receiveMs);
    };
    // The expired phase is recorded before abort(), because aborting finishes the reply and so
    // wakes the wait below, which reads it.
    QObject::connect(timer, &QTimer::timeout, reply, [reply, phase, expired] {
        switch (*phase) {
            case Phase::connecting:
                *expired = HttpFailure::Kind::connectTimeout;
                break;
            case Phase::sending:
                *expired = HttpFailure::Kind::sendTimeout;
                break;
            case Phase::receiving:
                *expired = HttpFailure::Kind::receiveTimeout;
                break;
        }
        reply->abort();
    });
    // Over https the handshake ends the connect phase. Plain http has no such signal and leaves
    // that phase with the first upload progress or with requestSent.
    QObject::connect(reply, &QNetworkReply::encrypted, timer, [enter, phase] {
        if (*phase == Phase::connecting) {
            enter(Phase::sending);
        }
    });
    auto lastSent = std::make_shared<qint64>(0);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer,
                     [enter, arm, phase, lastSent, sendMs, progress = request.onSendProgress](
                         qint64 sent, qint64 total) {
                         // A falling count marks the restart: 65536 after 900000, for example. The
                         // phase is then set directly, because enter would refuse to leave
                         // receiving.
                         if (sent > 0 && sent < *lastSent) {
                             // The connection dropped and the body goes out again on a new one.
                             *phase = Phase::sending;
                             arm(sendMs);
                         } else if (sent > 0 && *phase != Phase::receiving) {
                             enter(Phase::sending);
                         }
                         *lastSent = sent;
                         // Qt ends with a (0, 0) report once the exchange is over.
                         if (progress && total > 0) {
                             progress(sent, total);
                         }
                     });
    // From here the wait for the server's first byte counts against the receive limit. The three
    // connections after this one restart that countdown with every piece of the answer.
    QObject::connect(reply, &QNetworkReply::requestSent, timer,
                     [enter] { enter(Phase::receiving); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer,
                     [enter] { enter(Phase::receiving); });
    QObject::connect(reply, &QNetworkReply::readyRead, timer, [enter] { enter(Phase::receiving); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer,
                     [enter] { enter(Phase::receiving); });
    arm(connectMs);

    co_await reply.data();
    // The reply was destroyed during the wait and took the timer, its child, with it, so neither
    // may be touched.
    if (!reply) {
        throw HttpFailure(HttpFailure::Kind::cancel, QStringLiteral("The request was dropped"));
    }
    // Deferred, since this coroutine may be resumed from within a signal of the reply itself.
    reply->deleteLater();
    timer->stop();

    // Comes before the status check: an answer of 200 whose body stalled has a status already but
    // must be reported as a receive timeout.
    if (*expired) {
        const int limit = **expired == HttpFailure::Kind::connectTimeout ? connectMs
                          : **expired == HttpFailure::Kind::sendTimeout  ? sendMs
                                                                         : receiveMs;
        const QString what = **expired == HttpFailure::Kind::connectTimeout ? "Connecting"
                             : **expired == HttpFailure::Kind::sendTimeout  ? "Sending"
                                                                            : "Receiving";
        throw HttpFailure(**expired, QStringLiteral("%1 timed out [%2ms]").arg(what).arg(limit));
    }

    // Without an answer the attribute is missing and this gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt keeps the status of an answer whose body then broke off (connection lost, malformed
    // framing); as a success it would hand on a partial body.
    const bool brokenSuccess =
        status >= 200 && status <= 299 && reply->error() != QNetworkReply::NoError;
    // The status is looked at before the error, because Qt reports an error for a 404 or 500 too,
    // and those should reach the caller as badResponse with headers and body.
    if (status > 0 && !brokenSuccess) {
        HttpResponse response;
        response.method = request.method;
        response.url = reply->url();
        response.statusCode = status;
        response.statusMessage = QString::fromUtf8(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        response.headers = reply->rawHeaderPairs();
        response.body = reply->readAll();
        if (response.statusCode >= 200 && response.statusCode <= 299) {
            co_return response;
        }
        // Copied out first: the order in which the arguments below are evaluated is not fixed, and
        // one of them moves the response away.
        const int code = response.statusCode;
        throw HttpFailure(HttpFailure::Kind::badResponse,
                          QStringLiteral("Http status error [%1]").arg(code), std::move(response));
    }

    // Qt's error text may quote the full address, so the replacement passed in leaves out the
    // query and user info, where credentials can sit.
    const QString message = AddressScrubber::replaced(
        reply->errorString(), request.url,
        request.url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString());
    // Our own timer is ruled out by now: a cancellation came from elsewhere, and TimeoutError was
    // raised by Qt itself.
    switch (reply->error()) {
        case QNetworkReply::OperationCanceledError:
            throw HttpFailure(HttpFailure::Kind::cancel, message);
        case QNetworkReply::TimeoutError:
            throw HttpFailure(HttpFailure::Kind::connectTimeout, message);
        default:
            throw HttpFailure(HttpFailure::Kind::other, message);
    }
}

}  // namespace tandrel
