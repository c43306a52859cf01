/*
 * Asks the service for the presign data of an upload: the parameters go out as the query of a GET
 * and the answer's body is read into a PresignResponse.
 */
#include "app/data/remote/file_remote_data_source_impl.h"

#include "app/network/dio_provider.h"
#include "flavors/settings.h"

namespace tandrel {

QCoro::Task<PresignResponse> FileRemoteDataSourceImpl::presign(PresignParams params) {
    const QString endpoint = Settings::current().apiOrigin + QStringLiteral("/presign");
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(endpoint, params.toJson()));
    co_return PresignResponse::fromJson(response.data());
}

}  // namespace tandrel
