#include "app/data/model/response/signin_user.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

SigninUser SigninUser::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "SigninUser");
    SigninUser record;
    record.createdAt = JsonFields::text(json, "created_at");
    record.updatedAt = JsonFields::text(json, "updated_at");
    record.id = JsonFields::text(json, "id");
    record.email = JsonFields::text(json, "email");
    record.name = JsonFields::text(json, "name");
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
    record.pinCode = JsonFields::text(json, "pin_code");
    if (auto child = JsonFields::child(json, "pubnub_object")) {
        record.pubnubObject = PubnubObject::fromJson(*child);
    }
    return record;
}

Json SigninUser::toJson() const {
    Json json = Json::object();
    json["created_at"] = JsonFields::value(createdAt);
    json["updated_at"] = JsonFields::value(updatedAt);
    json["id"] = JsonFields::value(id);
    json["email"] = JsonFields::value(email);
    json["name"] = JsonFields::value(name);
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
    json["pin_code"] = JsonFields::value(pinCode);
    if (pubnubObject) {
        json["pubnub_object"] = pubnubObject->toJson();
    }
    return json;
}

}  // namespace tandrel
