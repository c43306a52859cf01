/*
 * Puts the channel interface on top of CachedListSource, so the list fetch comes with its stored
 * copy while sending stays a plain call.
 */
#pragma once

#include "app/data/remote/cached_list_source.h"
#include "app/data/remote/channel_remote_data_source.h"

namespace tandrel {

class ChannelRemoteDataSourceImpl : public CachedListSource, public ChannelRemoteDataSource {
  public:
    QCoro::Task<GetChannelResponse> getChannel(GetChannelParams params) override;
    QCoro::Task<void> sendMessage(SendMessageParams params) override;
};

}  // namespace tandrel
