#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <vector>

#include "app/network/http_interceptor.h"
#include "app/network/http_types.h"

class QNetworkAccessManager;

namespace tandrel {

// The HTTP client over QNetworkAccessManager: JSON bodies, query parameters, an ordered
// interceptor list, statuses 200-299 as success, connect and receive timeouts told apart.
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
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QNetworkAccessManager* networkAccessManager() const { return manager_; }

private:
    QNetworkAccessManager* manager_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
};

}  // namespace tandrel
