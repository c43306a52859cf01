/*
 * Holds a chat identity that both ProfileUser and SigninUser embed, so a change here affects the
 * two of them.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/pubnub_custom.h"

namespace tandrel {

// The member's chat identity.
struct PubnubObject {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> externalId;
    std::optional<QString> profileUrl;
    std::optional<QString> email;
    // Check this optional before reading a nested value, since both it and each member inside it
    // can be empty.
    std::optional<PubnubCustom> custom;
    std::optional<QString> updated;
    std::optional<QString> eTag;

    static const json_field::Schema<PubnubObject>& schema();
    static PubnubObject fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
