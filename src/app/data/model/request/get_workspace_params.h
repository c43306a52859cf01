#pragma once

#include <QString>

#include "app/data/model/json_field.h"

namespace tandrel {

// One page of the member's organizations.
struct GetWorkspaceParams {
    int page = 0;
    int perPage = 3;

    static const json_field::Schema<GetWorkspaceParams>& schema();
    static GetWorkspaceParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
