#include "app/data/model/response/organizations.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

Organizations Organizations::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "Organizations");
    Organizations record;
    record.createdAt = JsonFields::text(json, "created_at");
    record.updatedAt = JsonFields::text(json, "updated_at");
    record.id = JsonFields::text(json, "id");
    record.name = JsonFields::text(json, "name");
    record.codeInternal = JsonFields::text(json, "code_internal");
    record.codeExternal = JsonFields::text(json, "code_external");
    record.shareInternalUrl = JsonFields::text(json, "share_internal_url");
    record.shareExternalUrl = JsonFields::text(json, "share_external_url");
    record.avatar = JsonFields::text(json, "avatar");
    record.qrCodeInternal = JsonFields::text(json, "qr_code_internal");
    record.qrCodeExternal = JsonFields::text(json, "qr_code_external");
    record.totalMembers = JsonFields::integer(json, "total_members");
    return record;
}

Json Organizations::toJson() const {
    Json json = Json::object();
    json["created_at"] = JsonFields::value(createdAt);
    json["updated_at"] = JsonFields::value(updatedAt);
    json["id"] = JsonFields::value(id);
    json["name"] = JsonFields::value(name);
    json["code_internal"] = JsonFields::value(codeInternal);
    json["code_external"] = JsonFields::value(codeExternal);
    json["share_internal_url"] = JsonFields::value(shareInternalUrl);
    json["share_external_url"] = JsonFields::value(shareExternalUrl);
    json["avatar"] = JsonFields::value(avatar);
    json["qr_code_internal"] = JsonFields::value(qrCodeInternal);
    json["qr_code_external"] = JsonFields::value(qrCodeExternal);
    json["total_members"] = JsonFields::value(totalMembers);
    return json;
}

}  // namespace tandrel
