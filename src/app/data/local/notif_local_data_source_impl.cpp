/*
 * Answers each feed request from the storage box, pairing the item type with that feed's
 * configuration and leaving the work to FeedCache::page. That call throws std::invalid_argument
 * when no JSON object is cached; as these are coroutines, the exception reaches the caller when it
 * awaits the task.
 */
#include "app/data/local/notif_local_data_source_impl.h"

#include "app/data/local/feed_cache.h"
#include "app/data/remote/notif_feeds.h"

namespace tandrel {

QCoro::Task<GetNotifMentionResponse> NotifLocalDataSourceImpl::getNotifMention() {
    co_return FeedCache::page<NotifMention>(NotifFeeds::mention);
}

QCoro::Task<GetNotifProjectResponse> NotifLocalDataSourceImpl::getNotifProject() {
    co_return FeedCache::page<NotifProject>(NotifFeeds::project);
}

QCoro::Task<GetNotifPriorityResponse> NotifLocalDataSourceImpl::getNotifPriority() {
    co_return FeedCache::page<NotifPriority>(NotifFeeds::priority);
}

QCoro::Task<GetNotifAcknowledgeResponse> NotifLocalDataSourceImpl::getNotifAcknowledge() {
    co_return FeedCache::page<NotifAcknowledge>(NotifFeeds::acknowledge);
}

}  // namespace tandrel
