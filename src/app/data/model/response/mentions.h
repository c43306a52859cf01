/*
 * Holds one mention of a chat message, converted through schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// One mention inside a mention message.
struct Mentions {
    std::optional<QString> id;
    // The JSON key is "end", without the underscore. Like start, it may be unset and is not
    // range-checked here.
    std::optional<qint64> end_;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<qint64> start;

    static const json_field::Schema<Mentions>& schema();
    static Mentions fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
