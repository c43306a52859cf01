#include "app/data/model/response/profile_user.h"

#include <stdexcept>
#include "app/data/model/json_fields.h"

namespace tandrel {

ProfileUser ProfileUser::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "ProfileUser");
    ProfileUser record;
    record.createdAt = JsonFields::text(json, "created_at");
    record.updatedAt = JsonFields::text(json, "updated_at");
    if (json.contains("groups") && !json["groups"].is_null()) {
        record.groups = JsonFields::records<ProfileGroup>(json, "groups");
    }
    if (json.contains("sub_groups") && !json["sub_groups"].is_null()) {
        record.subGroups = JsonFields::records<ProfileGroup>(json, "sub_groups");
    }
    if (json.contains("external_groups") && !json["external_groups"].is_null()) {
        std::vector<QString> texts;
        for (const Json& item : JsonFields::array(json, "external_groups")) {
            if (!item.is_string()) {
                throw std::invalid_argument("'external_groups' holds a value that is not a text");
            }
            texts.push_back(toQt(item.get<std::string>()));
        }
        record.externalGroups = std::move(texts);
    }
    record.id = JsonFields::text(json, "id");
    record.email = JsonFields::requiredText(json, "email");
    record.name = JsonFields::requiredText(json, "name");
    record.country = JsonFields::text(json, "country");
    record.areaCode = JsonFields::text(json, "area_code");
    record.phoneNumber = JsonFields::text(json, "phone_number");
    record.statusMessage = JsonFields::text(json, "status_message");
    record.availabilityStatus = JsonFields::text(json, "availability_status");
    record.timezoneArea = JsonFields::text(json, "timezone_area");
    record.timezoneTime = JsonFields::text(json, "timezone_time");
    record.locale = JsonFields::text(json, "locale");
    record.lastOnlineAt = JsonFields::text(json, "last_online_at");
    record.lastDeviceType = JsonFields::text(json, "last_device_type");
    record.online = JsonFields::boolean(json, "online");
    record.initialName = JsonFields::text(json, "initial_name");
    record.colorLabel = JsonFields::text(json, "color_label");
    record.countryCode = JsonFields::text(json, "country_code");
    record.avatar = JsonFields::text(json, "avatar");
    record.availabilityUpdatedAt = JsonFields::text(json, "availability_updated_at");
    record.emailVerification = JsonFields::boolean(json, "email_verification");
    record.isComplete = JsonFields::boolean(json, "is_complete");
    record.roleId = JsonFields::text(json, "role_id");
    record.userType = JsonFields::requiredText(json, "user_type");
    record.focusMode = JsonFields::boolean(json, "focus_mode");
    if (json.contains("organizations") && !json["organizations"].is_null()) {
        record.organizations = JsonFields::records<Organization>(json, "organizations");
    }
    record.muted = JsonFields::boolean(json, "muted");
    record.unmuteIn = JsonFields::text(json, "unmute_in");
    record.pinCode = JsonFields::text(json, "pin_code");
    if (auto child = JsonFields::child(json, "pubnub_object")) {
        record.pubnubObject = PubnubObject::fromJson(*child);
    }
    record.isAdmin = JsonFields::boolean(json, "is_admin");
    record.isCreator = JsonFields::boolean(json, "is_creator");
    record.haveGroup = JsonFields::boolean(json, "have_group");
    return record;
}

Json ProfileUser::toJson() const {
    Json json = Json::object();
    json["created_at"] = JsonFields::value(createdAt);
    json["updated_at"] = JsonFields::value(updatedAt);
    json["groups"] = groups ? JsonFields::recordsJson(*groups) : Json(nullptr);
    json["sub_groups"] = subGroups ? JsonFields::recordsJson(*subGroups) : Json(nullptr);
    if (externalGroups) {
        Json texts = Json::array();
        for (const QString& text : *externalGroups) {
            texts.push_back(toStd(text));
        }
        json["external_groups"] = std::move(texts);
    } else {
        json["external_groups"] = nullptr;
    }
    json["id"] = JsonFields::value(id);
    json["email"] = toStd(email);
    json["name"] = toStd(name);
    json["country"] = JsonFields::value(country);
    json["area_code"] = JsonFields::value(areaCode);
    json["phone_number"] = JsonFields::value(phoneNumber);
    json["status_message"] = JsonFields::value(statusMessage);
    json["availability_status"] = JsonFields::value(availabilityStatus);
    json["timezone_area"] = JsonFields::value(timezoneArea);
    json["timezone_time"] = JsonFields::value(timezoneTime);
    json["locale"] = JsonFields::value(locale);
    json["last_online_at"] = JsonFields::value(lastOnlineAt);
    json["last_device_type"] = JsonFields::value(lastDeviceType);
    json["online"] = JsonFields::value(online);
    json["initial_name"] = JsonFields::value(initialName);
    json["color_label"] = JsonFields::value(colorLabel);
    json["country_code"] = JsonFields::value(countryCode);
    json["avatar"] = JsonFields::value(avatar);
    json["availability_updated_at"] = JsonFields::value(availabilityUpdatedAt);
    json["email_verification"] = JsonFields::value(emailVerification);
    json["is_complete"] = JsonFields::value(isComplete);
    json["role_id"] = JsonFields::value(roleId);
    json["user_type"] = toStd(userType);
    json["focus_mode"] = JsonFields::value(focusMode);
    json["organizations"] = organizations ? JsonFields::recordsJson(*organizations) : Json(nullptr);
    json["muted"] = JsonFields::value(muted);
    json["unmute_in"] = JsonFields::value(unmuteIn);
    json["pin_code"] = JsonFields::value(pinCode);
    json["pubnub_object"] = pubnubObject ? pubnubObject->toJson() : Json(nullptr);
    json["is_admin"] = JsonFields::value(isAdmin);
    json["is_creator"] = JsonFields::value(isCreator);
    json["have_group"] = JsonFields::value(haveGroup);
    return json;
}

}  // namespace tandrel
