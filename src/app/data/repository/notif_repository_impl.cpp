/*
 * Routes each notification call to one of two FeedRepository helpers. Pages go through
 * onlineOrCached, which checks the connection and picks the remote or the local source; counts and
 * read marks go through online, which uses the remote source alone. The methods are not coroutines
 * themselves: they return the helper's task directly. The helpers take the shared pointers by
 * value, so a running task owns its sources and does not touch this object again.
 */
#include "app/data/repository/notif_repository_impl.h"

#include "app/data/data_layer.h"
#include "app/data/repository/feed_repository.h"

namespace tandrel {

// Both sources are looked up up front, the local one even if the connection never drops.
NotifRepositoryImpl::NotifRepositoryImpl()
    : remote_(findDataLayer<NotifRemoteDataSource>("NotifRemoteDataSource")),
      local_(findDataLayer<NotifLocalDataSource>("NotifLocalDataSource")) {}

QCoro::Task<GetNotifMentionResponse> NotifRepositoryImpl::getNotifMention(
    GetNotifMentionParams params) {
    // Passing remote_ and local_ copies them into the helper's coroutine, so no local copy is
    // needed here. The cached method takes no params: offline, they are dropped.
    return FeedRepository::onlineOrCached(remote_, &NotifRemoteDataSource::getNotifMention, local_,
                                          &NotifLocalDataSource::getNotifMention,
                                          std::move(params));
}

QCoro::Task<GetNotifProjectResponse> NotifRepositoryImpl::getNotifProject(
    GetNotifProjectParams params) {
    // The remote and the cached method must share one response type, or template deduction fails;
    // pairing methods of two feeds whose types differ does not compile.
    return FeedRepository::onlineOrCached(remote_, &NotifRemoteDataSource::getNotifProject, local_,
                                          &NotifLocalDataSource::getNotifProject,
                                          std::move(params));
}

QCoro::Task<GetNotifPriorityResponse> NotifRepositoryImpl::getNotifPriority(
    GetNotifPriorityParams params) {
    // The connection is tested anew on each call, so successive pages can come from different
    // sources.
    return FeedRepository::onlineOrCached(remote_, &NotifRemoteDataSource::getNotifPriority, local_,
                                          &NotifLocalDataSource::getNotifPriority,
                                          std::move(params));
}

QCoro::Task<GetNotifAcknowledgeResponse> NotifRepositoryImpl::getNotifAcknowledge(
    GetNotifAcknowledgeParams params) {
    return FeedRepository::onlineOrCached(remote_, &NotifRemoteDataSource::getNotifAcknowledge,
                                          local_, &NotifLocalDataSource::getNotifAcknowledge,
                                          std::move(params));
}

QCoro::Task<GetCountMentionUnreadResponse> NotifRepositoryImpl::getCountMentionUnread(
    GetCountMentionUnreadParams params) {
    // There is no connection check: offline this still calls the remote source, and an exception
    // from it reaches the caller.
    return FeedRepository::online(remote_, &NotifRemoteDataSource::getCountMentionUnread,
                                  std::move(params));
}

QCoro::Task<GetCountProjectUnreadResponse> NotifRepositoryImpl::getCountProjectUnread(
    GetCountProjectUnreadParams params) {
    return FeedRepository::online(remote_, &NotifRemoteDataSource::getCountProjectUnread,
                                  std::move(params));
}

QCoro::Task<GetCountPriorityUnreadResponse> NotifRepositoryImpl::getCountPriorityUnread(
    GetCountPriorityUnreadParams params) {
    return FeedRepository::online(remote_, &NotifRemoteDataSource::getCountPriorityUnread,
                                  std::move(params));
}

QCoro::Task<GetCountAcknowledgeUnreadResponse> NotifRepositoryImpl::getCountAcknowledgeUnread(
    GetCountAcknowledgeUnreadParams params) {
    return FeedRepository::online(remote_, &NotifRemoteDataSource::getCountAcknowledgeUnread,
                                  std::move(params));
}

QCoro::Task<ReadNotifMentionResponse> NotifRepositoryImpl::readNotifMention(
    ReadNotifMentionParams params) {
    // The mark goes through the remote source alone; this method does not touch local_.
    return FeedRepository::online(remote_, &NotifRemoteDataSource::readNotifMention,
                                  std::move(params));
}

QCoro::Task<ReadNotifProjectResponse> NotifRepositoryImpl::readNotifProject(
    ReadNotifProjectParams params) {
    return FeedRepository::online(remote_, &NotifRemoteDataSource::readNotifProject,
                                  std::move(params));
}

QCoro::Task<ReadNotifPriorityResponse> NotifRepositoryImpl::readNotifPriority(
    ReadNotifPriorityParams params) {
    return FeedRepository::online(remote_, &NotifRemoteDataSource::readNotifPriority,
                                  std::move(params));
}

QCoro::Task<ReadNotifAcknowledgeResponse> NotifRepositoryImpl::readNotifAcknowledge(
    ReadNotifAcknowledgeParams params) {
    return FeedRepository::online(remote_, &NotifRemoteDataSource::readNotifAcknowledge,
                                  std::move(params));
}

}  // namespace tandrel
