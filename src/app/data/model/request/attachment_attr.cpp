#include "app/data/model/request/attachment_attr.h"

#include "app/data/model/json_field.h"

namespace tandrel {

AttachmentAttr AttachmentAttr::fromJson(const Json& json) {
    json_field::requireObject(json, "AttachmentAttr");
    AttachmentAttr record;
    record.fileId = json_field::require<QString>(json, "file_id");
    record.attachmentType = json_field::require<QString>(json, "attachment_type");
    record.filename = json_field::require<QString>(json, "filename");
    return record;
}

Json AttachmentAttr::toJson() const {
    Json json = Json::object();
    json["file_id"] = json_field::Codec<QString>::write(fileId);
    json["attachment_type"] = json_field::Codec<QString>::write(attachmentType);
    json["filename"] = json_field::Codec<QString>::write(filename);
    return json;
}

}  // namespace tandrel
