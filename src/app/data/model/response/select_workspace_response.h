#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/organization.h"
#include "platform/json.h"

namespace tandrel {

// The answer of a workspace selection.
struct SelectWorkspaceResponse {
    std::optional<Organization> organization;

    static SelectWorkspaceResponse fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
