/*
 * Gathers what is known about a member in one value, including nested groups, workspaces and the
 * chat identity. Most members are optional so that an absent value stays visible as such; the few
 * plain strings can't show that difference.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/organization.h"
#include "app/data/model/response/profile_group.h"
#include "app/data/model/response/pubnub_object.h"

namespace tandrel {

// The member's profile.
struct ProfileUser {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<std::vector<ProfileGroup>> groups;
    std::optional<std::vector<ProfileGroup>> subGroups;
    std::optional<std::vector<QString>> externalGroups;
    std::optional<QString> id;
    // Email, name and userType are plain strings, so an empty string is their one way to show no
    // value. SigninUser holds email and name as optionals, so moving them from there needs a
    // fallback for the empty case.
    QString email;
    QString name;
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
    std::optional<bool> online;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;
    std::optional<QString> countryCode;
    std::optional<QString> avatar;
    std::optional<QString> availabilityUpdatedAt;
    std::optional<bool> emailVerification;
    std::optional<bool> isComplete;
    std::optional<QString> roleId;
    QString userType;
    std::optional<bool> focusMode;
    // An absent list and a present list with no entries are different states, so check the
    // optional before looping over it.
    std::optional<std::vector<Organization>> organizations;
    std::optional<bool> muted;
    std::optional<QString> unmuteIn;
    std::optional<QString> pinCode;
    std::optional<PubnubObject> pubnubObject;
    std::optional<bool> isAdmin;
    std::optional<bool> isCreator;
    std::optional<bool> haveGroup;

    static const json_field::Schema<ProfileUser>& schema();
    static ProfileUser fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
