/*
 * Declares the chat author record, whose fields are optional so that a missing value can be told
 * from an empty text.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/custom.h"

namespace tandrel {

// The author of a chat message.
struct User {
    std::optional<QString> id;
    std::optional<QString> eTag;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<Custom> custom;
    std::optional<QString> updated;
    std::optional<QString> externalId;
    std::optional<QString> profileUrl;

    static const json_field::Schema<User>& schema();
    // Reading and writing share the schema, so a new field also needs an entry there to appear in
    // the JSON.
    static User fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
