/*
 * Wraps the chosen workspace so the enclosing answer can be read as one value.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/organization.h"

namespace tandrel {

// The answer of a workspace selection.
struct SelectWorkspaceResponse {
    // Can be empty, so check it before treating the selection as having given a workspace.
    std::optional<Organization> organization;

    static const json_field::Schema<SelectWorkspaceResponse>& schema();
    static SelectWorkspaceResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
