#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/signin_message.h"
#include "platform/json.h"

namespace tandrel {

// The answer of every sign-in call.
struct SigninResponse {
    std::optional<QString> status;
    std::optional<QString> messageTitle;
    std::optional<SigninMessage> message;

    static SigninResponse fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
