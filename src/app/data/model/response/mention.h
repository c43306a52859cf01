/*
 * Holds one mention of a task comment, converted through schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// A mention inside a task comment.
struct Mention {
    std::optional<QString> id;
    std::optional<QString> fullName;
    // Start and end are separately optional, and nothing here checks their order or range.
    std::optional<qint64> start;
    std::optional<qint64> end_;

    static const json_field::Schema<Mention>& schema();
    static Mention fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
