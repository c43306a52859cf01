/*
 * Ties the members of a task attachment to their wire keys in one table for reading and writing;
 * each key is required, so an absent or null one throws.
 */
#include "app/data/model/request/attachment_attr.h"

namespace tandrel {

const json_field::Schema<AttachmentAttr>& AttachmentAttr::schema() {
    using json_field::field;
    static const json_field::Schema<AttachmentAttr> schema{
        "AttachmentAttr",
        field<&AttachmentAttr::fileId>("file_id"),
        field<&AttachmentAttr::attachmentType>("attachment_type"),
        field<&AttachmentAttr::filename>("filename"),
    };
    return schema;
}

}  // namespace tandrel
