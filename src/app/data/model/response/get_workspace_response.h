/*
 * Holds a page of organizations and converts it both ways through schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/organizations.h"

namespace tandrel {

// One page of the member's organizations.
struct GetWorkspaceResponse {
    // Not wrapped in an optional, so an empty vector cannot say whether the list was missing.
    std::vector<Organizations> organizations;

    static const json_field::Schema<GetWorkspaceResponse>& schema();
    static GetWorkspaceResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
