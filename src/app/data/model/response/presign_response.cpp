#include "app/data/model/response/presign_response.h"

#include "app/data/model/json_field.h"

namespace tandrel {

PresignResponse PresignResponse::fromJson(const Json& json) {
    json_field::requireObject(json, "PresignResponse");
    PresignResponse response;
    response.fields = json_field::read<Fields>(json, "fields");
    response.method = json_field::read<QString>(json, "method");
    response.url = json_field::read<QString>(json, "url");
    return response;
}

Json PresignResponse::toJson() const {
    Json json = Json::object();
    json_field::write(json, "fields", fields);
    json["headers"] = Json::object();
    json_field::write(json, "method", method);
    json_field::write(json, "url", url);
    return json;
}

}  // namespace tandrel
