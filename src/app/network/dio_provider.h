#pragma once

#include <QString>

#include "app/network/http_client.h"

namespace tandrel {

// The one HTTP client of the window's instance.
class DioProvider {
public:
    // The service API origin followed by "//api/"; endpoints append their relative path.
    static QString baseUrl();
    // The client with its interceptors rebuilt: [RequestHeaderInterceptor, PrettyDioLogger].
    static HttpClient& dioWithHeaderToken();
    // The client with only the request log.
    static HttpClient& httpDio();
};

}  // namespace tandrel
