/*
 * Sends requests through another HTTP client and asks for JSON answers. postForm turns name and
 * value pairs into a form POST with the inner client's timeouts and passes it to send, which sets
 * the Accept header just before the inner client takes over. inner_ is the client in use either
 * way; owned_ is filled only by the default constructor and keeps that client alive.
 */
#include "app/network/json_accepting_http_client.h"

namespace tandrel {

namespace {

// Spaces are spared by the encoder and then become "+", while a real plus is already "%2B" by
// then: "a b+c" gives "a+b%2Bc".
QByteArray formEncode(const QString& text) {
    QByteArray encoded = QUrl::toPercentEncoding(text, " ");
    encoded.replace(' ', '+');
    return encoded;
}

}  // namespace

JsonAcceptingHttpClient::JsonAcceptingHttpClient()
    : owned_(std::make_unique<HttpClient>()), inner_(owned_.get()) {}

JsonAcceptingHttpClient::JsonAcceptingHttpClient(HttpClient& inner) : inner_(&inner) {}

JsonAcceptingHttpClient::~JsonAcceptingHttpClient() = default;

QCoro::Task<HttpResponse> JsonAcceptingHttpClient::send(HttpRequest request) {
    request.setHeader("Accept", "application/json");
    co_return co_await inner_->send(std::move(request));
}

QCoro::Task<HttpResponse> JsonAcceptingHttpClient::postForm(QUrl url, FormFields fields,
                                                            HttpHeaders headers) {
    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.url = std::move(url);
    request.connectTimeoutMs = inner_->connectTimeout();
    request.receiveTimeoutMs = inner_->receiveTimeout();
    request.headers = std::move(headers);
    request.setHeader("content-type", "application/x-www-form-urlencoded");
    request.rawBody = encodeForm(fields);
    std::optional<HttpResponse> answered;
    try {
        co_return co_await send(std::move(request));
    } catch (const HttpFailure& failure) {
        if (!failure.response()) {
            throw;
        }
        answered = failure.response();
    }
    co_return *answered;
}

QByteArray JsonAcceptingHttpClient::basicAuthorization(const QString& user,
                                                       const QString& password) {
    return "Basic " + (formEncode(user) + ':' + formEncode(password)).toBase64();
}

QByteArray JsonAcceptingHttpClient::encodeForm(const FormFields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        // Even an empty pair adds "=", so an empty body means that no pair came before.
        if (!body.isEmpty()) {
            body += '&';
        }
        body += formEncode(name) + '=' + formEncode(value);
    }
    return body;
}

}  // namespace tandrel
