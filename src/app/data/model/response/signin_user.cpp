/*
 * Maps the account details that come with a sign-in, a subset of the keys in ProfileUser. Groups,
 * workspaces, role, user type and mute settings have no entry here, so reading a profile through
 * this schema and writing it again doesn't carry them over.
 */
#include "app/data/model/response/signin_user.h"

namespace tandrel {

const json_field::Schema<SigninUser>& SigninUser::schema() {
    using json_field::Absent;
    using json_field::field;
    // "pubnub_object" is the one entry marked Absent::omitted; the others use the default handling
    // of an absent value. Keep the marker when editing the line, because the struct can be stored
    // and read again through this same table.
    static const json_field::Schema<SigninUser> schema{
        "SigninUser",
        field<&SigninUser::createdAt>("created_at"),
        field<&SigninUser::updatedAt>("updated_at"),
        field<&SigninUser::id>("id"),
        field<&SigninUser::email>("email"),
        field<&SigninUser::name>("name"),
        field<&SigninUser::country>("country"),
        field<&SigninUser::areaCode>("area_code"),
        field<&SigninUser::phoneNumber>("phone_number"),
        field<&SigninUser::statusMessage>("status_message"),
        field<&SigninUser::availabilityStatus>("availability_status"),
        field<&SigninUser::timezoneArea>("timezone_area"),
        field<&SigninUser::timezoneTime>("timezone_time"),
        field<&SigninUser::locale>("locale"),
        field<&SigninUser::lastOnlineAt>("last_online_at"),
        field<&SigninUser::lastDeviceType>("last_device_type"),
        field<&SigninUser::online>("online"),
        field<&SigninUser::initialName>("initial_name"),
        field<&SigninUser::colorLabel>("color_label"),
        field<&SigninUser::countryCode>("country_code"),
        field<&SigninUser::avatar>("avatar"),
        field<&SigninUser::availabilityUpdatedAt>("availability_updated_at"),
        field<&SigninUser::emailVerification>("email_verification"),
        field<&SigninUser::isComplete>("is_complete"),
        field<&SigninUser::pinCode>("pin_code"),
        field<&SigninUser::pubnubObject, Absent::omitted>("pubnub_object"),
    };
    return schema;
}

}  // namespace tandrel
