/*
 * Maps the full member profile, from contact details and presence to roles, groups and workspaces.
 * Nested values keep their own tables: "groups" and "sub_groups" use ProfileGroup, "organizations"
 * uses Organization and "pubnub_object" uses PubnubObject. A key inside one of those objects is
 * therefore changed in that type's schema and not here.
 */
#include "app/data/model/response/profile_user.h"

namespace tandrel {

const json_field::Schema<ProfileUser>& ProfileUser::schema() {
    using json_field::field;
    // Many keys match those of SigninUser, but the two tables are independent, so a renamed shared
    // key must be changed in both. They also differ in one mode: "pubnub_object" takes the default
    // handling of an absent value here, while SigninUser marks it Absent::omitted. Copying that
    // line from one table to the other would change how an empty chat identity is handled.
    static const json_field::Schema<ProfileUser> schema{
        "ProfileUser",
        field<&ProfileUser::createdAt>("created_at"),
        field<&ProfileUser::updatedAt>("updated_at"),
        field<&ProfileUser::groups>("groups"),
        field<&ProfileUser::subGroups>("sub_groups"),
        field<&ProfileUser::externalGroups>("external_groups"),
        field<&ProfileUser::id>("id"),
        field<&ProfileUser::email>("email"),
        field<&ProfileUser::name>("name"),
        field<&ProfileUser::country>("country"),
        field<&ProfileUser::areaCode>("area_code"),
        field<&ProfileUser::phoneNumber>("phone_number"),
        field<&ProfileUser::statusMessage>("status_message"),
        field<&ProfileUser::availabilityStatus>("availability_status"),
        field<&ProfileUser::timezoneArea>("timezone_area"),
        field<&ProfileUser::timezoneTime>("timezone_time"),
        field<&ProfileUser::locale>("locale"),
        field<&ProfileUser::lastOnlineAt>("last_online_at"),
        field<&ProfileUser::lastDeviceType>("last_device_type"),
        field<&ProfileUser::online>("online"),
        field<&ProfileUser::initialName>("initial_name"),
        field<&ProfileUser::colorLabel>("color_label"),
        field<&ProfileUser::countryCode>("country_code"),
        field<&ProfileUser::avatar>("avatar"),
        field<&ProfileUser::availabilityUpdatedAt>("availability_updated_at"),
        field<&ProfileUser::emailVerification>("email_verification"),
        field<&ProfileUser::isComplete>("is_complete"),
        field<&ProfileUser::roleId>("role_id"),
        field<&ProfileUser::userType>("user_type"),
        field<&ProfileUser::focusMode>("focus_mode"),
        field<&ProfileUser::organizations>("organizations"),
        field<&ProfileUser::muted>("muted"),
        field<&ProfileUser::unmuteIn>("unmute_in"),
        field<&ProfileUser::pinCode>("pin_code"),
        field<&ProfileUser::pubnubObject>("pubnub_object"),
        field<&ProfileUser::isAdmin>("is_admin"),
        field<&ProfileUser::isCreator>("is_creator"),
        field<&ProfileUser::haveGroup>("have_group"),
    };
    return schema;
}

}  // namespace tandrel
