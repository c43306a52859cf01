/*
 * Asks the credential store for the token on each request, so a token stored or removed between
 * two requests counts from the next one.
 */
#include "app/network/request_header_interceptor.h"

#include "platform/credential_store.h"

namespace tandrel {

QCoro::Task<void> RequestHeaderInterceptor::onRequest(HttpRequest& request) {
    const HttpHeaders headers = co_await getCustomHeaders();
    for (const auto& [name, value] : headers) {
        request.setHeader(name, value);
    }
}

QCoro::Task<HttpHeaders> RequestHeaderInterceptor::getCustomHeaders() {
    HttpHeaders headers{{"content-type", "application/json"}, {"mac-address", "-"}};
    const std::optional<QString> token = co_await CredentialStore::instance().readToken();
    // An absent token and an empty one are treated alike: no Authorization header goes out, rather
    // than one without a token.
    if (token && !token->isEmpty()) {
        headers.append({"Authorization", "Bearer " + token->toUtf8()});
    }
    co_return headers;
}

}  // namespace tandrel
