#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/organizations.h"
#include "platform/json.h"

namespace tandrel {

// One page of the member's organizations.
struct GetWorkspaceResponse {
    std::vector<Organizations> organizations;

    static GetWorkspaceResponse fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
