/*
 * Routes the twelve notification calls to three shared helpers. Each method picks its feed from
 * NotifFeeds and passes the parameters on to page, unread or markRead, which build the URL, await
 * the service and read the answer. The methods are not coroutines; they return the helper's task
 * as it is.
 */
#include "app/data/remote/notif_remote_data_source_impl.h"

#include "app/data/remote/notif_feeds.h"

namespace tandrel {

QCoro::Task<GetNotifMentionResponse> NotifRemoteDataSourceImpl::getNotifMention(
    GetNotifMentionParams params) {
    // The item type and the feed must belong together: the type reads the entries that the feed's
    // item key finds.
    return page<NotifMention>(NotifFeeds::mention, std::move(params));
}

QCoro::Task<GetNotifProjectResponse> NotifRemoteDataSourceImpl::getNotifProject(
    GetNotifProjectParams params) {
    // page parses before it caches, so a body refused for lacking "notifications" leaves the
    // earlier copy in the box.
    return page<NotifProject>(NotifFeeds::project, std::move(params));
}

QCoro::Task<GetNotifPriorityResponse> NotifRemoteDataSourceImpl::getNotifPriority(
    GetNotifPriorityParams params) {
    return page<NotifPriority>(NotifFeeds::priority, std::move(params));
}

QCoro::Task<GetNotifAcknowledgeResponse> NotifRemoteDataSourceImpl::getNotifAcknowledge(
    GetNotifAcknowledgeParams params) {
    return page<NotifAcknowledge>(NotifFeeds::acknowledge, std::move(params));
}

QCoro::Task<GetCountMentionUnreadResponse> NotifRemoteDataSourceImpl::getCountMentionUnread(
    GetCountMentionUnreadParams params) {
    // The count comes from the feed's unreadPath, with the parameters as the query.
    return unread(NotifFeeds::mention, std::move(params));
}

QCoro::Task<GetCountProjectUnreadResponse> NotifRemoteDataSourceImpl::getCountProjectUnread(
    GetCountProjectUnreadParams params) {
    return unread(NotifFeeds::project, std::move(params));
}

QCoro::Task<GetCountPriorityUnreadResponse> NotifRemoteDataSourceImpl::getCountPriorityUnread(
    GetCountPriorityUnreadParams params) {
    return unread(NotifFeeds::priority, std::move(params));
}

QCoro::Task<GetCountAcknowledgeUnreadResponse> NotifRemoteDataSourceImpl::getCountAcknowledgeUnread(
    GetCountAcknowledgeUnreadParams params) {
    return unread(NotifFeeds::acknowledge, std::move(params));
}

QCoro::Task<ReadNotifMentionResponse> NotifRemoteDataSourceImpl::readNotifMention(
    ReadNotifMentionParams params) {
    // The parameters serve twice: their JSON fills {conversationId} and {timetoken} in the path
    // and is also the body. A key missing there leaves an empty segment.
    return markRead<ReadNotifMentionResponse>(NotifFeeds::mention, std::move(params));
}

QCoro::Task<ReadNotifProjectResponse> NotifRemoteDataSourceImpl::readNotifProject(
    ReadNotifProjectParams params) {
    // After a successful call the result is a default ReadNotifProjectResponse, whatever the body
    // held.
    return markRead<ReadNotifProjectResponse>(NotifFeeds::project, std::move(params));
}

QCoro::Task<ReadNotifPriorityResponse> NotifRemoteDataSourceImpl::readNotifPriority(
    ReadNotifPriorityParams params) {
    return markRead<ReadNotifPriorityResponse>(NotifFeeds::priority, std::move(params));
}

QCoro::Task<ReadNotifAcknowledgeResponse> NotifRemoteDataSourceImpl::readNotifAcknowledge(
    ReadNotifAcknowledgeParams params) {
    return markRead<ReadNotifAcknowledgeResponse>(NotifFeeds::acknowledge, std::move(params));
}

}  // namespace tandrel
