#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

#include "app/network/http_interceptor.h"

namespace tandrel {

// The request log: every request, response status and failure in a boxed layout of fixed
// width, one sink call per line. Bearer tokens, passwords, sign-in credentials and e-mail
// addresses are masked wherever they appear (headers, query, bodies, form fields, addresses).
class PrettyDioLogger : public HttpInterceptor {
  public:
    using LineSink = std::function<void(const QString& line)>;
    using Entries = std::vector<std::pair<QString, QString>>;

    static constexpr int kMaxWidth = 90;
    static constexpr const char* kMask = "********";

    // `responseBody`: whether successful responses print their body. `sink` defaults to stderr.
    explicit PrettyDioLogger(bool responseBody, LineSink sink = {});

    void setLineSink(LineSink sink);
    void setResponseBody(bool on) { responseBody_ = on; }
    bool responseBody() const { return responseBody_; }

    QCoro::Task<void> onRequest(HttpRequest& request) override;
    void onResponse(const HttpRequest& request, const HttpResponse& response) override;
    void onError(const HttpRequest& request, const HttpFailure& failure) override;

    // The table of a multipart form body: its text fields, then its files by name.
    void logFormData(const HttpFormData& form);

    // Whether a header, query parameter or field with this name holds a secret.
    static bool isSecretName(const QString& name);
    // The value with every secret field replaced by the mask, at any depth.
    static Json masked(const Json& value);
    // The address with secret query values and any user password replaced by the mask.
    static QUrl maskedUrl(const QUrl& url);

  private:
    void logRequest(const HttpRequest& request);
    void logResponse(const HttpRequest& request, const HttpResponse& response);
    void logFailure(const HttpRequest& request, const HttpFailure& failure);

    void line(const QString& text);
    void rule();
    void box(const QString& header, const QString& text);
    void block(const QString& text);
    void pair(const QString& key, const QString& value);
    void table(const QString& title, const Entries& entries);
    void body(const Json& data);
    void prettyMap(const Json& map, int depth, bool isListItem, bool isLast);
    void list(const Json& list, int depth);

    bool responseBody_;
    LineSink sink_;
};

}  // namespace tandrel
