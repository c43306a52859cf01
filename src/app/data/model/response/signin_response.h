/*
 * Holds a sign-in answer whose user sits two levels down.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/signin_message.h"

namespace tandrel {

// The answer of every sign-in call.
struct SigninResponse {
    std::optional<QString> status;
    std::optional<QString> messageTitle;
    // Reaching the user means checking this optional and then message->user, because either of
    // them can be empty on its own.
    std::optional<SigninMessage> message;

    static const json_field::Schema<SigninResponse>& schema();
    static SigninResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
