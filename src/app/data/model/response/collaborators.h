#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// A member working on a project.
struct Collaborators {
    std::optional<QString> createdAt;  // "created_at"
    std::optional<QString> updatedAt;  // "updated_at"
    std::optional<QString> id;
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QString> country;
    std::optional<QString> areaCode;  // "area_code"
    std::optional<QString> phoneNumber;  // "phone_number"
    std::optional<QString> statusMessage;  // "status_message"
    std::optional<QString> availabilityStatus;  // "availability_status"
    std::optional<QString> timezoneArea;  // "timezone_area"
    std::optional<QString> timezoneTime;  // "timezone_time"
    std::optional<QString> locale;
    std::optional<QString> lastOnlineAt;  // "last_online_at"
    std::optional<QString> lastDeviceType;  // "last_device_type"
    std::optional<bool> online;
    std::optional<QString> initialName;  // "initial_name"
    std::optional<QString> colorLabel;  // "color_label"
    std::optional<QString> countryCode;  // "country_code"
    std::optional<QString> avatar;
    std::optional<QString> availabilityUpdatedAt;  // "availability_updated_at"
    std::optional<bool> emailVerification;  // "email_verification"
    std::optional<bool> isComplete;  // "is_complete"

    static Collaborators fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
