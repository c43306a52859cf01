#include "app/data/model/response/collaborators.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Collaborators Collaborators::fromJson(const Json& json) {
    json_field::requireObject(json, "Collaborators");
    Collaborators record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.id = json_field::read<QString>(json, "id");
    record.email = json_field::read<QString>(json, "email");
    record.name = json_field::read<QString>(json, "name");
    record.country = json_field::read<QString>(json, "country");
    record.areaCode = json_field::read<QString>(json, "area_code");
    record.phoneNumber = json_field::read<QString>(json, "phone_number");
    record.statusMessage = json_field::read<QString>(json, "status_message");
    record.availabilityStatus = json_field::read<QString>(json, "availability_status");
    record.timezoneArea = json_field::read<QString>(json, "timezone_area");
    record.timezoneTime = json_field::read<QString>(json, "timezone_time");
    record.locale = json_field::read<QString>(json, "locale");
    record.lastOnlineAt = json_field::read<QString>(json, "last_online_at");
    record.lastDeviceType = json_field::read<QString>(json, "last_device_type");
    record.online = json_field::read<bool>(json, "online");
    record.initialName = json_field::read<QString>(json, "initial_name");
    record.colorLabel = json_field::read<QString>(json, "color_label");
    record.countryCode = json_field::read<QString>(json, "country_code");
    record.avatar = json_field::read<QString>(json, "avatar");
    record.availabilityUpdatedAt = json_field::read<QString>(json, "availability_updated_at");
    record.emailVerification = json_field::read<bool>(json, "email_verification");
    record.isComplete = json_field::read<bool>(json, "is_complete");
    return record;
}

Json Collaborators::toJson() const {
    Json json = Json::object();
    json["created_at"] = createdAt ? json_field::Codec<QString>::write(*createdAt) : Json(nullptr);
    json["updated_at"] = updatedAt ? json_field::Codec<QString>::write(*updatedAt) : Json(nullptr);
    json["id"] = id ? json_field::Codec<QString>::write(*id) : Json(nullptr);
    json["email"] = email ? json_field::Codec<QString>::write(*email) : Json(nullptr);
    json["name"] = name ? json_field::Codec<QString>::write(*name) : Json(nullptr);
    json["country"] = country ? json_field::Codec<QString>::write(*country) : Json(nullptr);
    json["area_code"] = areaCode ? json_field::Codec<QString>::write(*areaCode) : Json(nullptr);
    json["phone_number"] = phoneNumber ? json_field::Codec<QString>::write(*phoneNumber) : Json(nullptr);
    json["status_message"] = statusMessage ? json_field::Codec<QString>::write(*statusMessage) : Json(nullptr);
    json["availability_status"] = availabilityStatus ? json_field::Codec<QString>::write(*availabilityStatus) : Json(nullptr);
    json["timezone_area"] = timezoneArea ? json_field::Codec<QString>::write(*timezoneArea) : Json(nullptr);
    json["timezone_time"] = timezoneTime ? json_field::Codec<QString>::write(*timezoneTime) : Json(nullptr);
    json["locale"] = locale ? json_field::Codec<QString>::write(*locale) : Json(nullptr);
    json["last_online_at"] = lastOnlineAt ? json_field::Codec<QString>::write(*lastOnlineAt) : Json(nullptr);
    json["last_device_type"] = lastDeviceType ? json_field::Codec<QString>::write(*lastDeviceType) : Json(nullptr);
    json["online"] = online ? json_field::Codec<bool>::write(*online) : Json(nullptr);
    json["initial_name"] = initialName ? json_field::Codec<QString>::write(*initialName) : Json(nullptr);
    json["color_label"] = colorLabel ? json_field::Codec<QString>::write(*colorLabel) : Json(nullptr);
    json["country_code"] = countryCode ? json_field::Codec<QString>::write(*countryCode) : Json(nullptr);
    json["avatar"] = avatar ? json_field::Codec<QString>::write(*avatar) : Json(nullptr);
    json["availability_updated_at"] = availabilityUpdatedAt ? json_field::Codec<QString>::write(*availabilityUpdatedAt) : Json(nullptr);
    json["email_verification"] = emailVerification ? json_field::Codec<bool>::write(*emailVerification) : Json(nullptr);
    json["is_complete"] = isComplete ? json_field::Codec<bool>::write(*isComplete) : Json(nullptr);
    return json;
}

}  // namespace tandrel
