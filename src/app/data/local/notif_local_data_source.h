#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/response/notif_list_response.h"

namespace tandrel {

// The last page of each notification feed as cached in the storage box.
class NotifLocalDataSource {
  public:
    virtual ~NotifLocalDataSource() = default;
    virtual QCoro::Task<GetNotifMentionResponse> getNotifMention() = 0;
    virtual QCoro::Task<GetNotifProjectResponse> getNotifProject() = 0;
    virtual QCoro::Task<GetNotifPriorityResponse> getNotifPriority() = 0;
    virtual QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge() = 0;
};

}  // namespace tandrel
