/*
 * Hands out one shared HTTP client, created with its base URL and timeouts at first use. Both
 * accessors return that same object and rebuild its interceptor list, so the latest call decides
 * what runs for everyone holding the reference.
 */
#include "app/network/dio_provider.h"

#include "app/network/request_header_interceptor.h"
#include "flavors/build_config.h"

namespace tandrel {

QString DioProvider::baseUrl() {
    return BuildConfig::instance().config().baseUrl;
}

std::shared_ptr<PrettyDioLogger> DioProvider::prettyDioLogger() {
    // Response bodies only outside PRODUCTION; this build knows no other environment.
    static const auto logger = std::make_shared<PrettyDioLogger>(
        BuildConfig::instance().environment() != Environment::PRODUCTION);
    return logger;
}

// Returns a reference to the static pointer itself, so httpDio() can fill it in.
HttpClient*& DioProvider::client() {
    static HttpClient* instance = nullptr;
    return instance;
}

HttpClient& DioProvider::httpDio() {
    HttpClient*& dio = client();
    if (!dio) {
        dio = new HttpClient;
        dio->setBaseUrl(baseUrl());
        dio->setConnectTimeout(kConnectTimeoutMs);
        dio->setReceiveTimeout(kReceiveTimeoutMs);
    }
    // Cleared first, or each call would add another logger to the shared client.
    dio->interceptors().clear();
    dio->interceptors().push_back(prettyDioLogger());
    return *dio;
}

HttpClient& DioProvider::dioWithHeaderToken() {
    HttpClient& dio = client() ? *client() : httpDio();
    dio.interceptors().clear();
    dio.interceptors().push_back(std::make_shared<RequestHeaderInterceptor>());
    dio.interceptors().push_back(prettyDioLogger());
    return dio;
}

}  // namespace tandrel
