#pragma once

#include <QCoro/QCoroTask>

#include "app/network/http_types.h"

namespace tandrel {

// One link of the client's interceptor chain, run in list order.
class HttpInterceptor {
  public:
    virtual ~HttpInterceptor() = default;
    virtual QCoro::Task<void> onRequest(HttpRequest& request) { co_return; }
    virtual void onResponse(const HttpRequest& request, const HttpResponse& response) {}
    virtual void onError(const HttpRequest& request, const HttpFailure& failure) {}
};

}  // namespace tandrel
