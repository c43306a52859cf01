/*
 * Holds the optional profile part of a message's sender.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// Profile details of a message's sender.
struct SenderCustom {
    // SenderUser::fromStoredUser() fills these three members by position, so reordering them would
    // silently swap values of the same type.
    std::optional<QString> availability;
    std::optional<QString> phone;
    std::optional<QString> status;

    static const json_field::Schema<SenderCustom>& schema();
    static SenderCustom fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
