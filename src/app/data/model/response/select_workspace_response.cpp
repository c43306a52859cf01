#include "app/data/model/response/select_workspace_response.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

SelectWorkspaceResponse SelectWorkspaceResponse::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "SelectWorkspaceResponse");
    SelectWorkspaceResponse record;
    if (auto child = JsonFields::child(json, "organization")) {
        record.organization = Organization::fromJson(*child);
    }
    return record;
}

Json SelectWorkspaceResponse::toJson() const {
    Json json = Json::object();
    json["organization"] = organization ? organization->toJson() : Json(nullptr);
    return json;
}

}  // namespace tandrel
