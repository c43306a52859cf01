#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <exception>
#include <optional>

#include "platform/json.h"

namespace tandrel {

// A request as the interceptors and the request log see it.
struct HttpRequest {
    QString method;                                  // "GET", "POST", ...
    QUrl url;                                        // full address, query included
    Json query = Json::object();                     // query parameters in order
    QList<QPair<QByteArray, QByteArray>> headers;    // in order; later same-named ones replace
    std::optional<Json> body;                        // JSON body (non-GET)
    QString responseType = QStringLiteral("json");
    int connectTimeoutMs = 60000;
    int receiveTimeoutMs = 60000;
    Json extra = Json::object();

    QByteArray header(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);
};

struct HttpResponse {
    QString method;
    QUrl url;
    int statusCode = 0;
    QString statusMessage;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first value of a response header (case-insensitive), or nullopt.
    std::optional<QString> firstHeader(const QByteArray& name) const;
    // The body parsed as JSON; a body that is not JSON is returned as a JSON string.
    Json data() const;
};

// A failure of the HTTP client, before it is mapped to an application exception.
class HttpFailure : public std::exception {
public:
    enum class Kind { connectTimeout, sendTimeout, receiveTimeout, badResponse, cancel, other };

    HttpFailure(Kind kind, QString message, std::optional<HttpResponse> response = std::nullopt)
        : kind_(kind), message_(std::move(message)), response_(std::move(response)),
          what_(message_.toStdString()) {}

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const std::optional<HttpResponse>& response() const { return response_; }
    const char* what() const noexcept override { return what_.c_str(); }
    static QString kindName(Kind kind);

private:
    Kind kind_;
    QString message_;
    std::optional<HttpResponse> response_;
    std::string what_;
};

}  // namespace tandrel
