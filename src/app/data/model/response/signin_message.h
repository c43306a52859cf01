#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/signin_user.h"
#include "platform/json.h"

namespace tandrel {

// The "message" object of a sign-in answer.
struct SigninMessage {
    std::optional<SigninUser> user;

    static SigninMessage fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
