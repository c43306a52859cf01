#include "app/data/model/response/get_workspace_response.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

GetWorkspaceResponse GetWorkspaceResponse::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "GetWorkspaceResponse");
    GetWorkspaceResponse record;
    record.organizations = JsonFields::records<Organizations>(json, "organizations");
    return record;
}

Json GetWorkspaceResponse::toJson() const {
    Json json = Json::object();
    json["organizations"] = JsonFields::recordsJson(organizations);
    return json;
}

}  // namespace tandrel
