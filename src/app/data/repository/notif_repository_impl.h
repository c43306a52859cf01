/*
 * Declares the NotifRepository that combines a remote and a local source for four notification
 * feeds.
 */
#pragma once

#include <memory>

#include "app/data/local/notif_local_data_source.h"
#include "app/data/repository/notif_repository.h"

namespace tandrel {

// Holds no state besides the two source pointers, which the constructor sets and no method
// reassigns, so calls on different feeds do not affect each other through this object.
class NotifRepositoryImpl : public NotifRepository {
  public:
    NotifRepositoryImpl();

    // The page methods may answer from either source, depending on the connection at the time of
    // the call.
    QCoro::Task<GetNotifMentionResponse> getNotifMention(GetNotifMentionParams params) override;
    QCoro::Task<GetNotifProjectResponse> getNotifProject(GetNotifProjectParams params) override;
    QCoro::Task<GetNotifPriorityResponse> getNotifPriority(GetNotifPriorityParams params) override;
    QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge(
        GetNotifAcknowledgeParams params) override;
    // The count methods use remote_ alone.
    QCoro::Task<GetCountMentionUnreadResponse> getCountMentionUnread(
        GetCountMentionUnreadParams params) override;
    QCoro::Task<GetCountProjectUnreadResponse> getCountProjectUnread(
        GetCountProjectUnreadParams params) override;
    QCoro::Task<GetCountPriorityUnreadResponse> getCountPriorityUnread(
        GetCountPriorityUnreadParams params) override;
    QCoro::Task<GetCountAcknowledgeUnreadResponse> getCountAcknowledgeUnread(
        GetCountAcknowledgeUnreadParams params) override;
    // The read marks use remote_ alone too.
    QCoro::Task<ReadNotifMentionResponse> readNotifMention(ReadNotifMentionParams params) override;
    QCoro::Task<ReadNotifProjectResponse> readNotifProject(ReadNotifProjectParams params) override;
    QCoro::Task<ReadNotifPriorityResponse> readNotifPriority(
        ReadNotifPriorityParams params) override;
    QCoro::Task<ReadNotifAcknowledgeResponse> readNotifAcknowledge(
        ReadNotifAcknowledgeParams params) override;

  private:
    // Copied into each task, which lets the task outlive this object.
    std::shared_ptr<NotifRemoteDataSource> remote_;
    // Used by the four page methods, and read just when there is no connection.
    std::shared_ptr<NotifLocalDataSource> local_;
};

}  // namespace tandrel
