#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// Whom a mention message mentions.
struct MentionsAttributes {
    std::optional<QString> mentionTo;  // "mention_to"

    static MentionsAttributes fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
