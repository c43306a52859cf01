/*
 * Pairs each member of Organization with its snake_case JSON key in a single table. fromJson()
 * reads through that table and toJson() writes through it, so a key edited here changes in both
 * directions at once.
 */
#include "app/data/model/response/organization.h"

namespace tandrel {

const json_field::Schema<Organization>& Organization::schema() {
    using json_field::field;
    // A function-local static is built on the first call and lives until the program ends, so the
    // reference handed out stays valid for callers. C++ guarantees a single construction even when
    // several threads make the first call together.
    static const json_field::Schema<Organization> schema{
        "Organization",
        field<&Organization::createdAt>("created_at"),
        field<&Organization::updatedAt>("updated_at"),
        field<&Organization::id>("id"),
        field<&Organization::name>("name"),
        field<&Organization::codeInternal>("code_internal"),
        field<&Organization::codeExternal>("code_external"),
        field<&Organization::shareInternalUrl>("share_internal_url"),
        field<&Organization::shareExternalUrl>("share_external_url"),
        field<&Organization::description>("description"),
        field<&Organization::website>("website"),
        field<&Organization::country>("country"),
        field<&Organization::billingName>("billing_name"),
        field<&Organization::billingEmail>("billing_email"),
        field<&Organization::billingAddress>("billing_address"),
        field<&Organization::billingRegistrationNo>("billing_registration_no"),
        field<&Organization::billingContact>("billing_contact"),
        field<&Organization::avatar>("avatar"),
        field<&Organization::qrCodeInternal>("qr_code_internal"),
        field<&Organization::qrCodeExternal>("qr_code_external"),
        field<&Organization::totalMembers>("total_members"),
    };
    return schema;
}

}  // namespace tandrel
