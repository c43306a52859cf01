/*
 * Holds a chat message with its sender and tokens, and converts it to and from JSON through one
 * schema.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/user.h"

namespace tandrel {

// The chat message of a priority notification.
struct PriorityMessage {
    std::optional<QString> text;
    std::optional<QString> type;
    std::optional<User> user;
    // Empty, false and true are distinct, so an absent flag isn't the same as a message marked
    // false.
    std::optional<bool> priority;
    std::optional<QString> temptoken;
    std::optional<QString> timetoken;

    static const json_field::Schema<PriorityMessage>& schema();
    static PriorityMessage fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
