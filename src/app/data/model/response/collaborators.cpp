/*
 * Maps a project member's full profile to JSON and back. The 23 entries pair camel case members
 * with snake case keys, and fromJson() and toJson() both use this one table.
 */
#include "app/data/model/response/collaborators.h"

namespace tandrel {

const json_field::Schema<Collaborators>& Collaborators::schema() {
    using json_field::field;
    // A new member needs an entry here as well as in the struct; without one, neither direction
    // handles it. The compiler does not report the gap, nor a mistyped key, since the keys are
    // plain strings. "area_code" and "country_code" are separate entries and easy to mix up.
    static const json_field::Schema<Collaborators> schema{
        "Collaborators",
        field<&Collaborators::createdAt>("created_at"),
        field<&Collaborators::updatedAt>("updated_at"),
        field<&Collaborators::id>("id"),
        field<&Collaborators::email>("email"),
        field<&Collaborators::name>("name"),
        field<&Collaborators::country>("country"),
        field<&Collaborators::areaCode>("area_code"),
        field<&Collaborators::phoneNumber>("phone_number"),
        field<&Collaborators::statusMessage>("status_message"),
        field<&Collaborators::availabilityStatus>("availability_status"),
        field<&Collaborators::timezoneArea>("timezone_area"),
        field<&Collaborators::timezoneTime>("timezone_time"),
        field<&Collaborators::locale>("locale"),
        field<&Collaborators::lastOnlineAt>("last_online_at"),
        field<&Collaborators::lastDeviceType>("last_device_type"),
        field<&Collaborators::online>("online"),
        field<&Collaborators::initialName>("initial_name"),
        field<&Collaborators::colorLabel>("color_label"),
        field<&Collaborators::countryCode>("country_code"),
        field<&Collaborators::avatar>("avatar"),
        field<&Collaborators::availabilityUpdatedAt>("availability_updated_at"),
        field<&Collaborators::emailVerification>("email_verification"),
        field<&Collaborators::isComplete>("is_complete"),
    };
    return schema;
}

}  // namespace tandrel
