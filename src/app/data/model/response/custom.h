/*
 * Holds profile details as optional text and converts them both ways through schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// Profile details of a chat message's author.
struct Custom {
    std::optional<QString> phone;
    std::optional<QString> status;
    std::optional<QString> availability;
    // Area and time are two independent strings; either can be set without the other.
    std::optional<QString> timezoneArea;
    std::optional<QString> timezoneTime;

    static const json_field::Schema<Custom>& schema();
    static Custom fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
