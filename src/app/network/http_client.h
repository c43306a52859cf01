#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <vector>

#include "app/network/http_interceptor.h"
#include "app/network/http_types.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tandrel {

// The HTTP client over QNetworkAccessManager: JSON bodies, query parameters, an ordered
// interceptor list, statuses 200-299 as success, connect and receive timeouts told apart.
// Multipart forms go through FormUploadReply instead, under the same timeouts and rules.
// Failures are thrown as HttpFailure.
class HttpClient : public QObject {
    Q_OBJECT
  public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    std::vector<std::shared_ptr<HttpInterceptor>>& interceptors() { return interceptors_; }

    QCoro::Task<HttpResponse> get(const QString& url, Json query = Json::object());
    QCoro::Task<HttpResponse> post(const QString& url, std::optional<Json> body,
                                   Json query = Json::object());
    QCoro::Task<HttpResponse> put(const QString& url, std::optional<Json> body,
                                  Json query = Json::object());
    QCoro::Task<HttpResponse> del(const QString& url, std::optional<Json> body = std::nullopt,
                                  Json query = Json::object());
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // Base options applied to the requests made by get, post and put.
    void setBaseUrl(const QString& baseUrl) { baseUrl_ = baseUrl; }
    const QString& baseUrl() const { return baseUrl_; }
    void setConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
    void setReceiveTimeout(int ms) { receiveTimeoutMs_ = ms; }
    int connectTimeout() const { return connectTimeoutMs_; }
    int receiveTimeout() const { return receiveTimeoutMs_; }

    // A request of this client's base options: address resolved against the base address.
    HttpRequest makeRequest(const QString& method, const QString& url, const Json& query) const;

    QNetworkAccessManager* networkAccessManager() const { return manager_; }

    // Adds the configured extra CA file (if any) to the default TLS configuration, once.
    static void installExtraCaCertificates();

  private:
    QCoro::Task<HttpResponse> transfer(const HttpRequest& request);
    QNetworkReply* startReply(const HttpRequest& request);

    QNetworkAccessManager* manager_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
    QString baseUrl_;
    int connectTimeoutMs_ = 60000;
    int receiveTimeoutMs_ = 60000;
};

}  // namespace tandrel
