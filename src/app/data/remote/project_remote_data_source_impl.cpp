#include "app/data/remote/project_remote_data_source_impl.h"

#include <QUrl>

#include "app/data/remote/answer_reader.h"
#include "app/network/dio_provider.h"

namespace tandrel {

QCoro::Task<GetProjectResponse> ProjectRemoteDataSourceImpl::getProject(GetProjectParams params) {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/projects");
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(endpoint, params.toJson()));
    Json body = response.data();
    box_.write(QStringLiteral("projects"), body);
    co_return readAnswer<GetProjectResponse>(body, QStringLiteral("project list"));
}

QCoro::Task<GetSectionResponse> ProjectRemoteDataSourceImpl::getSection(GetSectionParams params) {
    // The id comes from the service: encoded, it stays one path segment whatever it holds.
    const QString endpoint =
        DioProvider::baseUrl() + QStringLiteral("v3/projects/") +
        QString::fromLatin1(QUrl::toPercentEncoding(params.projectId)) +
        QStringLiteral("/sections");
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(endpoint, params.toJson()));
    Json body = response.data();
    box_.write(QStringLiteral("sections"), body);
    co_return readAnswer<GetSectionResponse>(body, QStringLiteral("section list"));
}

QCoro::Task<void> ProjectRemoteDataSourceImpl::createTask(CreateTaskParams params) {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/tasks");
    co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().post(endpoint, params.toJson()));
}

}  // namespace tandrel
