/*
 * Lists the member's organizations and selects one of them, each with a single request whose JSON
 * body is parsed and returned; neither method writes to a cache.
 */
#include "app/data/remote/workspace_remote_data_source_impl.h"

#include "app/network/dio_provider.h"

namespace tandrel {

QCoro::Task<GetWorkspaceResponse> WorkspaceRemoteDataSourceImpl::getWorkspace(
    GetWorkspaceParams params) {
    // The path is appended without a leading slash, so baseUrl() has to end with one.
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/members/organizations");
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(endpoint, params.toJson()));
    co_return GetWorkspaceResponse::fromJson(response.data());
}

QCoro::Task<SelectWorkspaceResponse> WorkspaceRemoteDataSourceImpl::selectWorkspace(
    SelectWorkspaceParams params) {
    // The service expects the two slashes after "v3".
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3//organizations/") +
                             params.id + QStringLiteral("/select");
    // Nothing is posted besides the path: the id in it says which organization is selected.
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().post(endpoint, std::nullopt));
    co_return SelectWorkspaceResponse::fromJson(response.data());
}

}  // namespace tandrel
