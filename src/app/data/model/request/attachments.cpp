/*
 * Declares the wire keys of a chat attachment once for both directions; all are plain strings, so
 * a missing, null or non-string value makes reading throw.
 */
#include "app/data/model/request/attachments.h"

namespace tandrel {

const json_field::Schema<Attachments>& Attachments::schema() {
    using json_field::field;
    static const json_field::Schema<Attachments> schema{
        "Attachments",
        field<&Attachments::fileId>("file_id"),
        field<&Attachments::filename>("filename"),
        field<&Attachments::attachmentType>("attachment_type"),
        field<&Attachments::displayName>("display_name"),
        field<&Attachments::code>("code"),
    };
    return schema;
}

}  // namespace tandrel
