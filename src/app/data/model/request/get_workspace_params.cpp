#include "app/data/model/request/get_workspace_params.h"

namespace tandrel {

Json GetWorkspaceParams::toJson() const {
    Json json = Json::object();
    json["page"] = page;
    json["per_page"] = perPage;
    return json;
}

}  // namespace tandrel
