/*
 * Holds the signed-in user as optional values, with the chat identity nested inside. The same
 * schema serves the network answer and the stored copy, so changing a key also affects how data
 * stored earlier is read.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/pubnub_object.h"

namespace tandrel {

// The signed-in user of a sign-in answer, stored under "user".
struct SigninUser {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    // Optional here but a plain string in ProfileUser, as is name, so converting between the two
    // types has to decide what an empty value becomes.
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
    // Empty, false and true are three separate states.
    std::optional<bool> online;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;
    std::optional<QString> countryCode;
    std::optional<QString> avatar;
    std::optional<QString> availabilityUpdatedAt;
    std::optional<bool> emailVerification;
    std::optional<bool> isComplete;
    std::optional<QString> pinCode;
    std::optional<PubnubObject> pubnubObject;

    static const json_field::Schema<SigninUser>& schema();
    static SigninUser fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
