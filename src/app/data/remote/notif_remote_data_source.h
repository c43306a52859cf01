/*
 * Sets out what the app can ask of the notification feeds: a page of items, an unread count or a
 * read mark, in the same three forms for mentions, projects, priorities and acknowledges. The
 * calls are asynchronous, and their results arrive when the returned task is awaited.
 */
#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/count_unread_params.h"
#include "app/data/model/request/notif_page_params.h"
#include "app/data/model/request/read_chat_notif_params.h"
#include "app/data/model/request/read_notif_project_params.h"
#include "app/data/model/response/count_unread_response.h"
#include "app/data/model/response/notif_list_response.h"
#include "app/data/model/response/read_chat_notif_response.h"
#include "app/data/model/response/read_notif_project_response.h"

namespace tandrel {

// The four notification feeds, their unread counts and read marks on the service.
class NotifRemoteDataSource {
  public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~NotifRemoteDataSource() = default;

    // Parameters are passed by value here and below, so the implementation can move them into its
    // coroutine and the caller need not keep them alive.
    virtual QCoro::Task<GetNotifMentionResponse> getNotifMention(GetNotifMentionParams params) = 0;
    virtual QCoro::Task<GetNotifProjectResponse> getNotifProject(GetNotifProjectParams params) = 0;
    virtual QCoro::Task<GetNotifPriorityResponse> getNotifPriority(
        GetNotifPriorityParams params) = 0;
    virtual QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge(
        GetNotifAcknowledgeParams params) = 0;

    virtual QCoro::Task<GetCountMentionUnreadResponse> getCountMentionUnread(
        GetCountMentionUnreadParams params) = 0;
    virtual QCoro::Task<GetCountProjectUnreadResponse> getCountProjectUnread(
        GetCountProjectUnreadParams params) = 0;
    virtual QCoro::Task<GetCountPriorityUnreadResponse> getCountPriorityUnread(
        GetCountPriorityUnreadParams params) = 0;
    virtual QCoro::Task<GetCountAcknowledgeUnreadResponse> getCountAcknowledgeUnread(
        GetCountAcknowledgeUnreadParams params) = 0;

    // A chat read mark names its conversation and timetoken, which become segments of the feed's
    // read path.
    virtual QCoro::Task<ReadNotifMentionResponse> readNotifMention(
        ReadNotifMentionParams params) = 0;
    // The project feed is set to ignore the answer to its read mark, so the record returned is a
    // default one.
    virtual QCoro::Task<ReadNotifProjectResponse> readNotifProject(
        ReadNotifProjectParams params) = 0;
    virtual QCoro::Task<ReadNotifPriorityResponse> readNotifPriority(
        ReadNotifPriorityParams params) = 0;
    virtual QCoro::Task<ReadNotifAcknowledgeResponse> readNotifAcknowledge(
        ReadNotifAcknowledgeParams params) = 0;
};

}  // namespace tandrel
