#pragma once

#include "platform/json.h"

namespace tandrel {

// The answer to a chat read mark; nothing is read from its body.
struct ReadChatNotifResponse {
    static ReadChatNotifResponse fromJson(const Json&) { return {}; }
    Json toJson() const { return Json::object(); }
};

using ReadNotifMentionResponse = ReadChatNotifResponse;
using ReadNotifPriorityResponse = ReadChatNotifResponse;
using ReadNotifAcknowledgeResponse = ReadChatNotifResponse;

}  // namespace tandrel
