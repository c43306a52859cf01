#pragma once

#include <QString>
#include <memory>

#include "app/network/http_client.h"
#include "app/network/pretty_dio_logger.h"

namespace tandrel {

// The one HTTP client of the window's instance.
class DioProvider {
  public:
    static constexpr int kConnectTimeoutMs = 60000;
    static constexpr int kReceiveTimeoutMs = 60000;

    // The service API origin followed by "//api/"; endpoints append their relative path.
    static QString baseUrl();
    // The client with its interceptors rebuilt: [RequestHeaderInterceptor, PrettyDioLogger].
    static HttpClient& dioWithHeaderToken();
    // The client with only the request log.
    static HttpClient& httpDio();
    // The one request log (its sink and response-body switch can be changed, e.g. by tests).
    static std::shared_ptr<PrettyDioLogger> prettyDioLogger();

  private:
    static HttpClient*& client();
};

}  // namespace tandrel
