#pragma once

#include "app/data/local/notif_local_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// Rebuilds a feed page from its cached body with the total 1, so a cached page is the last.
class NotifLocalDataSourceImpl : public BaseRemoteSource, public NotifLocalDataSource {
  public:
    QCoro::Task<GetNotifMentionResponse> getNotifMention() override;
    QCoro::Task<GetNotifProjectResponse> getNotifProject() override;
    QCoro::Task<GetNotifPriorityResponse> getNotifPriority() override;
    QCoro::Task<GetNotifAcknowledgeResponse> getNotifAcknowledge() override;

  private:
    template <class Response>
    static Response readCached(const char* cacheKey, const char* itemKey, bool itemsRequired);
};

}  // namespace tandrel
