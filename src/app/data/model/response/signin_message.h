/*
 * Wraps the signed-in user, forming the middle level of a sign-in answer.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/signin_user.h"

namespace tandrel {

// The "message" object of a sign-in answer.
struct SigninMessage {
    // Empty when there is no user to hold, so test it before reading the details.
    std::optional<SigninUser> user;

    static const json_field::Schema<SigninMessage>& schema();
    static SigninMessage fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
