/*
 * Asks the service for the newest desktop version: a GET through the service client, awaited with
 * its errors parsed, then the body read into a CheckUpdateResponse.
 */
#include "app/data/remote/app_remote_data_source_impl.h"

#include "app/network/dio_provider.h"

namespace tandrel {

QCoro::Task<CheckUpdateResponse> AppRemoteDataSourceImpl::checkUpdate() {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/versions/desktop");
    HttpResponse response =
        co_await callApiWithErrorParser(DioProvider::dioWithHeaderToken().get(endpoint));
    co_return CheckUpdateResponse::fromJson(response.data());
}

}  // namespace tandrel
