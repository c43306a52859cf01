/*
 * Builds the project endpoints and sends the requests: both lists go through the inherited
 * fetchList, while creating a task is a plain POST that bypasses it.
 */
#include "app/data/remote/project_remote_data_source_impl.h"

#include <QUrl>

namespace tandrel {

QCoro::Task<GetProjectResponse> ProjectRemoteDataSourceImpl::getProject(GetProjectParams params) {
    co_return co_await fetchList<GetProjectResponse>(
        DioProvider::baseUrl() + QStringLiteral("v3/projects"), params.toJson(),
        QStringLiteral("projects"), QStringLiteral("project list"));
}

// A project id such as "a/b" gives the path v3/projects/a%2Fb/sections.
QCoro::Task<GetSectionResponse> ProjectRemoteDataSourceImpl::getSection(GetSectionParams params) {
    // The id comes from the service: encoded, it stays one path segment whatever it holds.
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/projects/") +
                             QString::fromLatin1(QUrl::toPercentEncoding(params.projectId)) +
                             QStringLiteral("/sections");
    co_return co_await fetchList<GetSectionResponse>(endpoint, params.toJson(),
                                                     QStringLiteral("sections"),
                                                     QStringLiteral("section list"));
}

QCoro::Task<void> ProjectRemoteDataSourceImpl::createTask(CreateTaskParams params) {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/tasks");
    // The response is dropped: the caller gets no task back, just completion or whatever exception
    // this await throws.
    co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().post(endpoint, params.toJson()));
}

}  // namespace tandrel
