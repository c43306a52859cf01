/*
 * Maps a shorter workspace record than Organization: the same identity, code, share link, avatar,
 * QR code and member count keys, without the description, website, country and billing ones.
 */
#include "app/data/model/response/organizations.h"

namespace tandrel {

const json_field::Schema<Organizations>& Organizations::schema() {
    using json_field::field;
    // Each template argument is a member pointer, so a stale member name stops the build, while a
    // misspelt key string still compiles.
    static const json_field::Schema<Organizations> schema{
        "Organizations",
        field<&Organizations::createdAt>("created_at"),
        field<&Organizations::updatedAt>("updated_at"),
        field<&Organizations::id>("id"),
        field<&Organizations::name>("name"),
        field<&Organizations::codeInternal>("code_internal"),
        field<&Organizations::codeExternal>("code_external"),
        field<&Organizations::shareInternalUrl>("share_internal_url"),
        field<&Organizations::shareExternalUrl>("share_external_url"),
        field<&Organizations::avatar>("avatar"),
        field<&Organizations::qrCodeInternal>("qr_code_internal"),
        field<&Organizations::qrCodeExternal>("qr_code_external"),
        field<&Organizations::totalMembers>("total_members"),
    };
    return schema;
}

}  // namespace tandrel
