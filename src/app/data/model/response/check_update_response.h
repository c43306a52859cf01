/*
 * Holds the reply to an update check.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The newest desktop version.
struct CheckUpdateResponse {
    // Optional text: test for a value first, and note that comparing strings would put "1.10"
    // before "1.9".
    std::optional<QString> version;
    std::optional<QString> desktopDescription;

    static const json_field::Schema<CheckUpdateResponse>& schema();
    static CheckUpdateResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
