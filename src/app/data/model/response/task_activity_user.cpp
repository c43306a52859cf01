#include "app/data/model/response/task_activity_user.h"

#include "app/data/model/json_field.h"

namespace tandrel {

TaskActivityUser TaskActivityUser::fromJson(const Json& json) {
    json_field::requireObject(json, "TaskActivityUser");
    TaskActivityUser record;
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

Json TaskActivityUser::toJson() const {
    Json json = Json::object();
    json_field::write(json, "created_at", createdAt);
    json_field::write(json, "updated_at", updatedAt);
    json_field::write(json, "id", id);
    json_field::write(json, "email", email);
    json_field::write(json, "name", name);
    json_field::write(json, "country", country);
    json_field::write(json, "area_code", areaCode);
    json_field::write(json, "phone_number", phoneNumber);
    json_field::write(json, "status_message", statusMessage);
    json_field::write(json, "availability_status", availabilityStatus);
    json_field::write(json, "timezone_area", timezoneArea);
    json_field::write(json, "timezone_time", timezoneTime);
    json_field::write(json, "locale", locale);
    json_field::write(json, "last_online_at", lastOnlineAt);
    json_field::write(json, "last_device_type", lastDeviceType);
    json_field::write(json, "online", online);
    json_field::write(json, "initial_name", initialName);
    json_field::write(json, "color_label", colorLabel);
    json_field::write(json, "country_code", countryCode);
    json_field::write(json, "avatar", avatar);
    json_field::write(json, "availability_updated_at", availabilityUpdatedAt);
    json_field::write(json, "email_verification", emailVerification);
    json_field::write(json, "is_complete", isComplete);
    return json;
}

}  // namespace tandrel
