#pragma once

#include "app/network/http_interceptor.h"

namespace tandrel {

// Adds the program's standard headers to every service request.
class RequestHeaderInterceptor : public HttpInterceptor {
  public:
    QCoro::Task<void> onRequest(HttpRequest& request) override;

    // "content-type", "mac-address" and, only while a token is stored, "Authorization".
    static QCoro::Task<HttpHeaders> getCustomHeaders();
};

}  // namespace tandrel
