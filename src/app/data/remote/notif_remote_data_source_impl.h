#pragma once

#include "app/data/remote/feed_remote_source.h"
#include "app/data/remote/notif_remote_data_source.h"

namespace tandrel {

// The four notification feeds on the service, each configured by its row of NotifFeeds.
class NotifRemoteDataSourceImpl : public FeedRemoteSource, public NotifRemoteDataSource {
  public:
    QCoro::Task<GetNotifMentionResponse> getNotifMention(GetNotifMentionParams params) override;
    QCoro::Task<GetNotifProjectResponse> getNotifProject(GetNotifProjectParams params) override;
    QCoro::Task<GetNotifPriorityResponse> getNotifPriority(GetNotifPriorityParams params) override;
    QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge(
        GetNotifAcknowledgeParams params) override;

    QCoro::Task<GetCountMentionUnreadResponse> getCountMentionUnread(
        GetCountMentionUnreadParams params) override;
    QCoro::Task<GetCountProjectUnreadResponse> getCountProjectUnread(
        GetCountProjectUnreadParams params) override;
    QCoro::Task<GetCountPriorityUnreadResponse> getCountPriorityUnread(
        GetCountPriorityUnreadParams params) override;
    QCoro::Task<GetCountAcknowledgeUnreadResponse> getCountAcknowledgeUnread(
        GetCountAcknowledgeUnreadParams params) override;

    QCoro::Task<ReadNotifMentionResponse> readNotifMention(ReadNotifMentionParams params) override;
    QCoro::Task<ReadNotifProjectResponse> readNotifProject(ReadNotifProjectParams params) override;
    QCoro::Task<ReadNotifPriorityResponse> readNotifPriority(
        ReadNotifPriorityParams params) override;
    QCoro::Task<ReadNotifAcknowledgeResponse> readNotifAcknowledge(
        ReadNotifAcknowledgeParams params) override;
};

}  // namespace tandrel
