/*
 * Models the chat message inside an acknowledgement notification; ChatNotif wraps it in RequestRaw
 * to form NotifAcknowledge.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/user.h"

namespace tandrel {

// The chat message of an acknowledgement request.
struct AcknowledgeMessage {
    std::optional<QString> text;
    std::optional<QString> type;
    std::optional<User> user;
    std::optional<QString> temptoken;
    // Has three states: unset, false and true. Testing the optional itself tells whether a value
    // is present, not whether it is true.
    std::optional<bool> acknowledge;
    std::optional<QString> timetoken;

    static const json_field::Schema<AcknowledgeMessage>& schema();
    static AcknowledgeMessage fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
