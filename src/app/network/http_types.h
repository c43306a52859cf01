#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A method or header name as HTTP allows it: visible ASCII without the name/value separator.
bool isHttpToken(QByteArrayView text);

// One file part of a multipart form: read from disk while it is sent.
struct HttpFormFile {
    QString field;
    QString filePath;
    QString fileName;  // the name the receiver sees; the path's file name when empty
    QByteArray contentType = QByteArrayLiteral("application/octet-stream");
};

// A multipart/form-data body: text fields first, then files, each in order.
struct HttpFormData {
    QByteArray boundary;  // generated when empty
    std::vector<std::pair<QString, QString>> fields;
    std::vector<HttpFormFile> files;
};

// A request as the interceptors and the request log see it.
struct HttpRequest {
    QString method;                        // "GET", "POST", ...
    QUrl url;                              // full address, query included
    Json query = Json::object();           // query parameters in order
    HttpHeaders headers;                   // in order; later same-named ones replace
    std::optional<Json> body;              // JSON body (non-GET)
    std::optional<HttpFormData> formData;  // multipart body instead of `body`
    std::optional<QByteArray> rawBody;     // any other body, sent as is
    QString responseType = QStringLiteral("json");
    int connectTimeoutMs = 60000;
    int receiveTimeoutMs = 60000;
    // Inactivity limit while the body goes out; 0 means none.
    int sendTimeoutMs = 0;
    Json extra = Json::object();
    // Called as the body goes out (bytes sent, bytes in total).
    std::function<void(qint64, qint64)> onSendProgress;

    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);

    // `base` followed by the query parameters in order (lists repeat their key, null values
    // are sent as the bare key).
    static QUrl urlWithQuery(const QString& base, const Json& query);
    // The text of a query value: texts as they are, null as nothing, the rest as JSON.
    static QString queryValueText(const Json& value);
};

struct HttpResponse {
    QString method;
    QUrl url;
    int statusCode = 0;
    QString statusMessage;
    HttpHeaders headers;
    QByteArray body;

    // The first value of a response header (case-insensitive), or nullopt.
    std::optional<QString> firstHeader(const QByteArray& name) const;
    // The body parsed as JSON; a body that is not JSON is returned as a JSON string and an
    // empty body as null.
    Json data() const;
};

// A failure of the HTTP client, before it is mapped to an application exception.
class HttpFailure : public std::exception {
  public:
    enum class Kind { connectTimeout, sendTimeout, receiveTimeout, badResponse, cancel, other };

    HttpFailure(Kind kind, QString message, std::optional<HttpResponse> response = std::nullopt)
        : kind_(kind),
          message_(std::move(message)),
          response_(std::move(response)),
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
