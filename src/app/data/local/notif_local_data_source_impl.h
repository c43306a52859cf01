#pragma once

#include "app/data/local/notif_local_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// The four notification feeds' last pages from the storage box.
class NotifLocalDataSourceImpl : public BaseRemoteSource, public NotifLocalDataSource {
  public:
    QCoro::Task<GetNotifMentionResponse> getNotifMention() override;
    QCoro::Task<GetNotifProjectResponse> getNotifProject() override;
    QCoro::Task<GetNotifPriorityResponse> getNotifPriority() override;
    QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge() override;
};

}  // namespace tandrel
