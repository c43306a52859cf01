#include "app/data/model/request/select_workspace_params.h"

namespace tandrel {

Json SelectWorkspaceParams::toJson() const {
    Json json = Json::object();
    json["id"] = toStd(id);
    return json;
}

}  // namespace tandrel
