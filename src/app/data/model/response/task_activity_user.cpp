/*
 * Ties the members of TaskActivityUser to their JSON keys in a single table, built on the first
 * call to schema() and handed out by reference after that.
 */
#include "app/data/model/response/task_activity_user.h"

namespace tandrel {

const json_field::Schema<TaskActivityUser>& TaskActivityUser::schema() {
    using json_field::field;
    // Built once: C++ runs the initialiser of a function-local static on the first pass only and
    // makes other threads wait for it, so callers share one unchanging table. The keys are spelled
    // apart from the members, so createdAt is found under "created_at"; renaming a member leaves
    // the JSON as it is, while changing a string changes it.
    static const json_field::Schema<TaskActivityUser> schema{
        "TaskActivityUser",
        field<&TaskActivityUser::createdAt>("created_at"),
        field<&TaskActivityUser::updatedAt>("updated_at"),
        field<&TaskActivityUser::id>("id"),
        field<&TaskActivityUser::email>("email"),
        field<&TaskActivityUser::name>("name"),
        field<&TaskActivityUser::country>("country"),
        field<&TaskActivityUser::areaCode>("area_code"),
        field<&TaskActivityUser::phoneNumber>("phone_number"),
        field<&TaskActivityUser::statusMessage>("status_message"),
        field<&TaskActivityUser::availabilityStatus>("availability_status"),
        field<&TaskActivityUser::timezoneArea>("timezone_area"),
        field<&TaskActivityUser::timezoneTime>("timezone_time"),
        field<&TaskActivityUser::locale>("locale"),
        field<&TaskActivityUser::lastOnlineAt>("last_online_at"),
        field<&TaskActivityUser::lastDeviceType>("last_device_type"),
        field<&TaskActivityUser::online>("online"),
        field<&TaskActivityUser::initialName>("initial_name"),
        field<&TaskActivityUser::colorLabel>("color_label"),
        field<&TaskActivityUser::countryCode>("country_code"),
        field<&TaskActivityUser::avatar>("avatar"),
        field<&TaskActivityUser::availabilityUpdatedAt>("availability_updated_at"),
        field<&TaskActivityUser::emailVerification>("email_verification"),
        field<&TaskActivityUser::isComplete>("is_complete"),
    };
    return schema;
}

}  // namespace tandrel
