/*
 * Holds the sign-out answer as optional text and converts it through schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The answer of the sign-out call.
struct LogoutResponse {
    // Text rather than a flag or number, so callers compare strings.
    std::optional<QString> status;
    std::optional<QString> messageTitle;
    std::optional<QString> message;

    static const json_field::Schema<LogoutResponse>& schema();
    static LogoutResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
