#pragma once

#include "platform/json.h"

namespace tandrel {

// Query of the conversation list: "start_date" with the empty value.
struct GetChannelParams {
    Json toJson() const { return Json{{"start_date", ""}}; }
};

}  // namespace tandrel
