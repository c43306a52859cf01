/*
 * Holds presence, contact and display details as optional text, with JSON conversion through one
 * schema.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The chat identity's custom fields.
struct PubnubCustom {
    std::optional<QString> availability;
    std::optional<QString> colorLabel;
    std::optional<QString> initialName;
    std::optional<QString> phone;
    std::optional<QString> status;
    // Area and time are separate strings, and nothing here keeps them in step, so code that sets
    // one must consider the other.
    std::optional<QString> timezoneArea;
    std::optional<QString> timezoneTime;

    static const json_field::Schema<PubnubCustom>& schema();
    static PubnubCustom fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
