/*
 * Holds the conversation and time token that mark a chat notification as read; the three aliases
 * are this same type, so they cannot be told apart by overloads.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The read mark of a chat notification.
struct ReadChatNotifParams {
    std::optional<QString> conversationId;
    // Kept as text, so no numeric conversion can alter its digits.
    std::optional<QString> timetoken;

    static const json_field::Schema<ReadChatNotifParams>& schema();
    static ReadChatNotifParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

using ReadNotifMentionParams = ReadChatNotifParams;
using ReadNotifPriorityParams = ReadChatNotifParams;
using ReadNotifAcknowledgeParams = ReadChatNotifParams;

}  // namespace tandrel
