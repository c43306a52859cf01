/*
 * Models a conversation as a project refers to it, with fewer details than Channel.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// A conversation linked to a project.
struct Conversations {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    // Optional here, while Channel::id is a plain string, so check it before passing it on as one.
    std::optional<QString> id;
    std::optional<QString> pnChannelId;
    std::optional<QString> channelName;
    std::optional<QString> name;

    static const json_field::Schema<Conversations>& schema();
    static Conversations fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
