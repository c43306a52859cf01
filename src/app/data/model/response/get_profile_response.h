#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/profile_user.h"
#include "platform/json.h"

namespace tandrel {

// The profile answer; its whole body is cached under "profile".
struct GetProfileResponse {
    std::optional<ProfileUser> user;

    static GetProfileResponse fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
