#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/get_channel_params.h"
#include "app/data/model/request/send_message_params.h"
#include "app/data/model/response/get_channel_response.h"

namespace tandrel {

// Conversations come from the service only: there is no offline copy to fall back on.
class ChannelRepository {
  public:
    virtual ~ChannelRepository() = default;
    virtual QCoro::Task<GetChannelResponse> getChannel(GetChannelParams params) = 0;
    virtual QCoro::Task<void> sendMessage(SendMessageParams params) = 0;
};

}  // namespace tandrel
