#pragma once

#include <QString>
#include <optional>

#include "app/data/model/json_field.h"
#include "app/data/model/request/sender_custom.h"

namespace tandrel {

// The sender of a chat message, copied from the signed-in user kept in the storage box.
struct SenderUser {
    std::optional<SenderCustom> custom;  // only when the stored user has a "custom" object
    std::optional<QString> eTag;
    std::optional<QString> email;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> updated;

    // Never throws: a value of the wrong type in the stored user is sent as null.
    static SenderUser fromStoredUser(const Json& stored);
    static const json_field::Schema<SenderUser>& schema();
    static SenderUser fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
