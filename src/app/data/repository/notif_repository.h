/*
 * Abstract interface to four notification feeds: mention, project, priority and acknowledge. Each
 * feed has the same three operations, a page, an unread count and a read mark, with its own params
 * and response types.
 */
#pragma once

#include "app/data/remote/notif_remote_data_source.h"

namespace tandrel {

// Feed pages come from the service when connected and from the cache otherwise; counts and
// read marks always go to the service.
class NotifRepository {
  public:
    virtual ~NotifRepository() = default;

    // The cached read behind these page methods takes no params, so an offline answer need not
    // match the page asked for.
    virtual QCoro::Task<GetNotifMentionResponse> getNotifMention(GetNotifMentionParams params) = 0;
    virtual QCoro::Task<GetNotifProjectResponse> getNotifProject(GetNotifProjectParams params) = 0;
    virtual QCoro::Task<GetNotifPriorityResponse> getNotifPriority(
        GetNotifPriorityParams params) = 0;
    virtual QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge(
        GetNotifAcknowledgeParams params) = 0;

    // Counts have no cached fallback: without a connection the call still goes to the remote
    // source.
    virtual QCoro::Task<GetCountMentionUnreadResponse> getCountMentionUnread(
        GetCountMentionUnreadParams params) = 0;
    virtual QCoro::Task<GetCountProjectUnreadResponse> getCountProjectUnread(
        GetCountProjectUnreadParams params) = 0;
    virtual QCoro::Task<GetCountPriorityUnreadResponse> getCountPriorityUnread(
        GetCountPriorityUnreadParams params) = 0;
    virtual QCoro::Task<GetCountAcknowledgeUnreadResponse> getCountAcknowledgeUnread(
        GetCountAcknowledgeUnreadParams params) = 0;

    // Read marks are not queued by the repository for a later connection.
    virtual QCoro::Task<ReadNotifMentionResponse> readNotifMention(
        ReadNotifMentionParams params) = 0;
    virtual QCoro::Task<ReadNotifProjectResponse> readNotifProject(
        ReadNotifProjectParams params) = 0;
    virtual QCoro::Task<ReadNotifPriorityResponse> readNotifPriority(
        ReadNotifPriorityParams params) = 0;
    virtual QCoro::Task<ReadNotifAcknowledgeResponse> readNotifAcknowledge(
        ReadNotifAcknowledgeParams params) = 0;
};

}  // namespace tandrel
