/*
 * Declares the ChannelRepository backed by a single remote source.
 */
#pragma once

#include <memory>

#include "app/data/remote/channel_remote_data_source.h"
#include "app/data/repository/channel_repository.h"

namespace tandrel {

class ChannelRepositoryImpl : public ChannelRepository {
  public:
    ChannelRepositoryImpl();
    QCoro::Task<GetChannelResponse> getChannel(GetChannelParams params) override;
    QCoro::Task<void> sendMessage(SendMessageParams params) override;

  private:
    // Each call copies this pointer before awaiting, so it does not need the repository to stay
    // alive.
    std::shared_ptr<ChannelRemoteDataSource> remote_;
};

}  // namespace tandrel
