#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The read mark of a task-activity notification.
struct ReadNotifProjectParams {
    std::optional<std::vector<QString>> ids;

    static const json_field::Schema<ReadNotifProjectParams>& schema();
    static ReadNotifProjectParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
