#include "app/data/model/request/attachments.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Attachments Attachments::fromJson(const Json& json) {
    json_field::requireObject(json, "Attachments");
    Attachments record;
    record.fileId = json_field::require<QString>(json, "file_id");
    record.filename = json_field::require<QString>(json, "filename");
    record.attachmentType = json_field::require<QString>(json, "attachment_type");
    record.displayName = json_field::require<QString>(json, "display_name");
    record.code = json_field::require<QString>(json, "code");
    return record;
}

Json Attachments::toJson() const {
    Json json = Json::object();
    json["file_id"] = json_field::Codec<QString>::write(fileId);
    json["filename"] = json_field::Codec<QString>::write(filename);
    json["attachment_type"] = json_field::Codec<QString>::write(attachmentType);
    json["display_name"] = json_field::Codec<QString>::write(displayName);
    json["code"] = json_field::Codec<QString>::write(code);
    return json;
}

}  // namespace tandrel
