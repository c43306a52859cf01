/*
 * Wraps a single optional string as a record, so that MentionMessage can hold a list of such
 * objects.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// Whom a mention message mentions.
struct MentionsAttributes {
    std::optional<QString> mentionTo;

    static const json_field::Schema<MentionsAttributes>& schema();
    static MentionsAttributes fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
