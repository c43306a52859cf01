#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// One mention inside a mention message.
struct Mentions {
    std::optional<QString> id;    // "id"
    std::optional<qint64> end_;   // "end"
    std::optional<QString> name;  // "name"
    std::optional<QString> type;  // "type"
    std::optional<qint64> start;  // "start"

    static Mentions fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
