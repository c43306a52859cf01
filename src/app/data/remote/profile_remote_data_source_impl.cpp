/*
 * Fetches the profile over HTTP, parses it and keeps the raw body in the storage box.
 */
#include "app/data/remote/profile_remote_data_source_impl.h"

#include "app/network/dio_provider.h"

namespace tandrel {

QCoro::Task<GetProfileResponse> ProfileRemoteDataSourceImpl::getProfile(GetProfileParams params) {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/members/profile");
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(endpoint, params.toJson()));
    Json body = response.data();
    // Parsing comes before the write: a body that makes fromJson throw is not cached, and the
    // write moves the body away.
    GetProfileResponse parsed = GetProfileResponse::fromJson(body);
    StorageBox::open().write(QString::fromLatin1(kCacheKey), std::move(body));
    co_return parsed;
}

}  // namespace tandrel
