#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/profile_user.h"

namespace tandrel {

// The profile answer; its whole body is cached under "profile".
struct GetProfileResponse {
    std::optional<ProfileUser> user;

    static const json_field::Schema<GetProfileResponse>& schema();
    static GetProfileResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
