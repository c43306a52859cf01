#include "app/data/model/response/fields.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Fields Fields::fromJson(const Json& json) {
    json_field::requireObject(json, "Fields");
    Fields record;
    record.key = json_field::read<QString>(json, "key");
    record.xAmzServerSideEncryption =
        json_field::read<QString>(json, "x-amz-server-side-encryption");
    record.policy = json_field::read<QString>(json, "policy");
    record.xAmzCredential = json_field::read<QString>(json, "x-amz-credential");
    record.xAmzAlgorithm = json_field::read<QString>(json, "x-amz-algorithm");
    record.xAmzDate = json_field::read<QString>(json, "x-amz-date");
    record.xAmzSignature = json_field::read<QString>(json, "x-amz-signature");
    return record;
}

Json Fields::toJson() const {
    Json json = Json::object();
    json_field::write(json, "key", key);
    json_field::write(json, "x-amz-server-side-encryption", xAmzServerSideEncryption);
    json_field::write(json, "policy", policy);
    json_field::write(json, "x-amz-credential", xAmzCredential);
    json_field::write(json, "x-amz-algorithm", xAmzAlgorithm);
    json_field::write(json, "x-amz-date", xAmzDate);
    json_field::write(json, "x-amz-signature", xAmzSignature);
    return json;
}

}  // namespace tandrel
