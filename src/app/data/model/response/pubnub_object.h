#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/pubnub_custom.h"
#include "platform/json.h"

namespace tandrel {

// The member's chat identity.
struct PubnubObject {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> externalId;
    std::optional<QString> profileUrl;
    std::optional<QString> email;
    std::optional<PubnubCustom> custom;
    std::optional<QString> updated;
    std::optional<QString> eTag;

    static PubnubObject fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
