#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The answer to a task-activity read mark; nothing in it is used.
struct ReadNotifProjectResponse {
    std::optional<QString> status;
    std::optional<QString> messageTitle;
    std::optional<QString> message;

    static const json_field::Schema<ReadNotifProjectResponse>& schema();
    static ReadNotifProjectResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
