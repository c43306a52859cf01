#pragma once

#include <QString>
#include <QUrl>
#include <memory>
#include <utility>
#include <vector>

#include "app/network/http_client.h"

namespace tandrel {

// Asks for JSON answers: every request goes out with "Accept: application/json" through an
// inner client. Used by the OAuth code exchange; the inner client has no request log, since
// what it carries (codes, verifiers, client credentials) must not be printed.
class JsonAcceptingHttpClient {
  public:
    using FormFields = std::vector<std::pair<QString, QString>>;

    // With a client of its own (no interceptors).
    JsonAcceptingHttpClient();
    // Through `inner`, which must outlive this object.
    explicit JsonAcceptingHttpClient(HttpClient& inner);
    ~JsonAcceptingHttpClient();

    // Sends the request with "Accept" set to "application/json" (replacing any value).
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // POSTs `fields` as an application/x-www-form-urlencoded body, with `headers` added.
    // Answers of any status are returned (an OAuth error comes as a 400 with a JSON body);
    // only failures without a response are thrown as HttpFailure.
    QCoro::Task<HttpResponse> postForm(QUrl url, FormFields fields, HttpHeaders headers = {});

    // The "Authorization" value of HTTP Basic client authentication, each part
    // form-urlencoded first as OAuth 2.0 asks.
    static QByteArray basicAuthorization(const QString& user, const QString& password);
    // The fields as an application/x-www-form-urlencoded text.
    static QByteArray encodeForm(const FormFields& fields);

  private:
    std::unique_ptr<HttpClient> owned_;
    HttpClient* inner_;
};

}  // namespace tandrel
