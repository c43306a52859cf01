#include "app/data/remote/notif_remote_data_source_impl.h"

#include <QUrl>
#include <stdexcept>

#include "app/data/remote/paging_headers.h"
#include "app/network/dio_provider.h"

namespace tandrel {

namespace {

// Identifiers from the service go into the path as single segments.
QString segment(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace

template <class Response>
QCoro::Task<Response> NotifRemoteDataSourceImpl::getList(QString path, NotifPageParams params,
                                                         const char* itemKey, bool itemsRequired,
                                                         const char* cacheKey) {
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(DioProvider::baseUrl() + path, params.toJson()));
    const qint64 total = PagingHeaders::total(response);
    Json body = response.data();
    Response parsed = Response::fromJson(body, itemKey, itemsRequired, total);
    StorageBox::open().write(QString::fromLatin1(cacheKey), std::move(body));
    co_return parsed;
}

QCoro::Task<GetNotifMentionResponse> NotifRemoteDataSourceImpl::getNotifMention(
    GetNotifMentionParams params) {
    return getList<GetNotifMentionResponse>(QStringLiteral("v2/chats/mentions"), std::move(params),
                                            kChatItemsKey, false, kMentionsKey);
}

QCoro::Task<GetNotifProjectResponse> NotifRemoteDataSourceImpl::getNotifProject(
    GetNotifProjectParams params) {
    return getList<GetNotifProjectResponse>(QStringLiteral("v3/tasks/notifications"),
                                            std::move(params), kProjectItemsKey, true,
                                            kProjectsKey);
}

QCoro::Task<GetNotifPriorityResponse> NotifRemoteDataSourceImpl::getNotifPriority(
    GetNotifPriorityParams params) {
    return getList<GetNotifPriorityResponse>(QStringLiteral("v2/chats/priorities"),
                                             std::move(params), kChatItemsKey, false,
                                             kPrioritiesKey);
}

QCoro::Task<GetNotifAcknowledgeResponse> NotifRemoteDataSourceImpl::getNotifAcknowledge(
    GetNotifAcknowledgeParams params) {
    return getList<GetNotifAcknowledgeResponse>(QStringLiteral("v2/chats/acknowledges"),
                                                std::move(params), kChatItemsKey, false,
                                                kAcknowledgesKey);
}

QCoro::Task<CountUnreadResponse> NotifRemoteDataSourceImpl::getCount(QString path,
                                                                     CountUnreadParams params) {
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(DioProvider::baseUrl() + path, params.toJson()));
    co_return CountUnreadResponse::fromJson(response.data());
}

QCoro::Task<GetCountMentionUnreadResponse> NotifRemoteDataSourceImpl::getCountMentionUnread(
    GetCountMentionUnreadParams params) {
    return getCount(QStringLiteral("v2/chats/mentions/unread"), std::move(params));
}

QCoro::Task<GetCountProjectUnreadResponse> NotifRemoteDataSourceImpl::getCountProjectUnread(
    GetCountProjectUnreadParams params) {
    return getCount(QStringLiteral("v2/tasks/unread"), std::move(params));
}

QCoro::Task<GetCountPriorityUnreadResponse> NotifRemoteDataSourceImpl::getCountPriorityUnread(
    GetCountPriorityUnreadParams params) {
    return getCount(QStringLiteral("v2/chats/priorities/unread"), std::move(params));
}

QCoro::Task<GetCountAcknowledgeUnreadResponse> NotifRemoteDataSourceImpl::getCountAcknowledgeUnread(
    GetCountAcknowledgeUnreadParams params) {
    return getCount(QStringLiteral("v2/chats/acknowledges/unread"), std::move(params));
}

QCoro::Task<ReadChatNotifResponse> NotifRemoteDataSourceImpl::readChat(QString feed,
                                                                       ReadChatNotifParams params) {
    const QString path = QStringLiteral("v2/chats/") + segment(params.conversationId.value_or("")) +
                         QLatin1Char('/') + feed + QStringLiteral("/read/") +
                         segment(params.timetoken.value_or(""));
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().post(DioProvider::baseUrl() + path, params.toJson()));
    co_return ReadChatNotifResponse::fromJson(response.data());
}

QCoro::Task<ReadNotifMentionResponse> NotifRemoteDataSourceImpl::readNotifMention(
    ReadNotifMentionParams params) {
    return readChat(QStringLiteral("mentions"), std::move(params));
}

QCoro::Task<ReadNotifPriorityResponse> NotifRemoteDataSourceImpl::readNotifPriority(
    ReadNotifPriorityParams params) {
    return readChat(QStringLiteral("priorities"), std::move(params));
}

QCoro::Task<ReadNotifAcknowledgeResponse> NotifRemoteDataSourceImpl::readNotifAcknowledge(
    ReadNotifAcknowledgeParams params) {
    return readChat(QStringLiteral("acknowledges"), std::move(params));
}

QCoro::Task<ReadNotifProjectResponse> NotifRemoteDataSourceImpl::readNotifProject(
    ReadNotifProjectParams params) {
    HttpResponse response = co_await callApiWithErrorParser(DioProvider::dioWithHeaderToken().post(
        DioProvider::baseUrl() + QStringLiteral("v1/notifications/read"), params.toJson()));
    co_return ReadNotifProjectResponse::fromJson(response.data());
}

}  // namespace tandrel
