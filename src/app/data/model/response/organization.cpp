#include "app/data/model/response/organization.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

Organization Organization::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "Organization");
    Organization record;
    record.createdAt = JsonFields::text(json, "created_at");
    record.updatedAt = JsonFields::text(json, "updated_at");
    record.id = JsonFields::text(json, "id");
    record.name = JsonFields::text(json, "name");
    record.codeInternal = JsonFields::text(json, "code_internal");
    record.codeExternal = JsonFields::text(json, "code_external");
    record.shareInternalUrl = JsonFields::text(json, "share_internal_url");
    record.shareExternalUrl = JsonFields::text(json, "share_external_url");
    record.description = JsonFields::text(json, "description");
    record.website = JsonFields::text(json, "website");
    record.country = JsonFields::text(json, "country");
    record.billingName = JsonFields::text(json, "billing_name");
    record.billingEmail = JsonFields::text(json, "billing_email");
    record.billingAddress = JsonFields::text(json, "billing_address");
    record.billingRegistrationNo = JsonFields::text(json, "billing_registration_no");
    record.billingContact = JsonFields::text(json, "billing_contact");
    record.avatar = JsonFields::text(json, "avatar");
    record.qrCodeInternal = JsonFields::text(json, "qr_code_internal");
    record.qrCodeExternal = JsonFields::text(json, "qr_code_external");
    record.totalMembers = JsonFields::integer(json, "total_members");
    return record;
}

Json Organization::toJson() const {
    Json json = Json::object();
    json["created_at"] = JsonFields::value(createdAt);
    json["updated_at"] = JsonFields::value(updatedAt);
    json["id"] = JsonFields::value(id);
    json["name"] = JsonFields::value(name);
    json["code_internal"] = JsonFields::value(codeInternal);
    json["code_external"] = JsonFields::value(codeExternal);
    json["share_internal_url"] = JsonFields::value(shareInternalUrl);
    json["share_external_url"] = JsonFields::value(shareExternalUrl);
    json["description"] = JsonFields::value(description);
    json["website"] = JsonFields::value(website);
    json["country"] = JsonFields::value(country);
    json["billing_name"] = JsonFields::value(billingName);
    json["billing_email"] = JsonFields::value(billingEmail);
    json["billing_address"] = JsonFields::value(billingAddress);
    json["billing_registration_no"] = JsonFields::value(billingRegistrationNo);
    json["billing_contact"] = JsonFields::value(billingContact);
    json["avatar"] = JsonFields::value(avatar);
    json["qr_code_internal"] = JsonFields::value(qrCodeInternal);
    json["qr_code_external"] = JsonFields::value(qrCodeExternal);
    json["total_members"] = JsonFields::value(totalMembers);
    return json;
}

}  // namespace tandrel
