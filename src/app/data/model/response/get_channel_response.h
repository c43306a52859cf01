#pragma once

#include <vector>

#include "app/data/model/response/channel.h"
#include "platform/json.h"

namespace tandrel {

// The conversation list; an absent or null "data" reads as empty.
struct GetChannelResponse {
    std::vector<Channel> data;

    static GetChannelResponse fromJson(const Json& json);
};

}  // namespace tandrel
