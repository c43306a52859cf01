/*
 * Declares the service-backed form of the notification interface. Callers get a page, a count or a
 * read mark per feed, and a fetched page also leaves its body in the storage box, where the public
 * key constants tell a reader of the box what to look for.
 */
#pragma once

#include "app/data/remote/notif_remote_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// Feed pages need the "total", "page" and "last" headers; each page's body is cached whole
// under its feed's key for offline use.
class NotifRemoteDataSourceImpl : public BaseRemoteSource, public NotifRemoteDataSource {
  public:
    // These four repeat the cacheKey texts in NotifFeeds; a change on one side only would make a
    // lookup by these constants miss the stored page.
    static constexpr const char* kMentionsKey = "notifMentions";
    static constexpr const char* kProjectsKey = "notifProjects";
    static constexpr const char* kPrioritiesKey = "notifPriorities";
    static constexpr const char* kAcknowledgesKey = "notifAcknowledges";

    // Item array of each feed's body; a task-activity body without it is refused.
    static constexpr const char* kChatItemsKey = "data";
    // Project notifications sit under another key than the "data" of the chat feeds.
    static constexpr const char* kProjectItemsKey = "notifications";

    // Only the last page fetched stays in the box, since a new one is written under the same key.
    QCoro::Task<GetNotifMentionResponse> getNotifMention(GetNotifMentionParams params) override;
    QCoro::Task<GetNotifProjectResponse> getNotifProject(GetNotifProjectParams params) override;
    QCoro::Task<GetNotifPriorityResponse> getNotifPriority(GetNotifPriorityParams params) override;
    QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge(
        GetNotifAcknowledgeParams params) override;

    // Counts are not cached; they come from the service on each call.
    QCoro::Task<GetCountMentionUnreadResponse> getCountMentionUnread(
        GetCountMentionUnreadParams params) override;
    QCoro::Task<GetCountProjectUnreadResponse> getCountProjectUnread(
        GetCountProjectUnreadParams params) override;
    QCoro::Task<GetCountPriorityUnreadResponse> getCountPriorityUnread(
        GetCountPriorityUnreadParams params) override;
    QCoro::Task<GetCountAcknowledgeUnreadResponse> getCountAcknowledgeUnread(
        GetCountAcknowledgeUnreadParams params) override;

    // The parameters must carry conversationId and timetoken, because the read path is filled from
    // them.
    QCoro::Task<ReadNotifMentionResponse> readNotifMention(ReadNotifMentionParams params) override;
    // Needs no path values; its parameters travel in the body.
    QCoro::Task<ReadNotifProjectResponse> readNotifProject(ReadNotifProjectParams params) override;
    QCoro::Task<ReadNotifPriorityResponse> readNotifPriority(
        ReadNotifPriorityParams params) override;
    QCoro::Task<ReadNotifAcknowledgeResponse> readNotifAcknowledge(
        ReadNotifAcknowledgeParams params) override;

  private:
    template <class Response>
    QCoro::Task<Response> getList(QString path, NotifPageParams params, const char* itemKey,
                                  bool itemsRequired, const char* cacheKey);
    QCoro::Task<CountUnreadResponse> getCount(QString path, CountUnreadParams params);
    QCoro::Task<ReadChatNotifResponse> readChat(QString feed, ReadChatNotifParams params);
};

}  // namespace tandrel
