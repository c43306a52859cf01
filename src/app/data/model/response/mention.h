#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// A mention inside a task comment.
struct Mention {
    std::optional<QString> id;        // "id"
    std::optional<QString> fullName;  // "full_name"
    std::optional<qint64> start;      // "start"
    std::optional<qint64> end_;       // "end"

    static Mention fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
