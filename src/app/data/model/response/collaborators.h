/*
 * Models a project member's profile as a flat set of optional values, so a partly filled profile
 * can be told from one with empty texts.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// A member working on a project.
struct Collaborators {
    // The times in this struct stay as text and are not parsed here.
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QString> country;
    std::optional<QString> areaCode;
    std::optional<QString> phoneNumber;
    std::optional<QString> statusMessage;
    std::optional<QString> availabilityStatus;
    std::optional<QString> timezoneArea;
    std::optional<QString> timezoneTime;
    std::optional<QString> locale;
    std::optional<QString> lastOnlineAt;
    std::optional<QString> lastDeviceType;
    // Like the two flags at the end, this can be unset; if (online) would be true even for a
    // stored false.
    std::optional<bool> online;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;
    std::optional<QString> countryCode;
    std::optional<QString> avatar;
    std::optional<QString> availabilityUpdatedAt;
    std::optional<bool> emailVerification;
    std::optional<bool> isComplete;

    static const json_field::Schema<Collaborators>& schema();
    static Collaborators fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
