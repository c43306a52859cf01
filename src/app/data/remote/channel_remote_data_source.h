#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/get_channel_params.h"
#include "app/data/model/request/send_message_params.h"
#include "app/data/model/response/get_channel_response.h"

namespace tandrel {

// The member's conversations and the encrypted send to several of them.
class ChannelRemoteDataSource {
  public:
    virtual ~ChannelRemoteDataSource() = default;
    virtual QCoro::Task<GetChannelResponse> getChannel(GetChannelParams params) = 0;
    // The answer carries nothing the app reads.
    virtual QCoro::Task<void> sendMessage(SendMessageParams params) = 0;
};

}  // namespace tandrel
