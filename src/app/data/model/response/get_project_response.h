#pragma once

#include <vector>

#include "app/data/model/response/projects.h"
#include "platform/json.h"

namespace tandrel {

// The project list; an absent or null "projects" reads as empty.
struct GetProjectResponse {
    std::vector<Projects> projects;

    static GetProjectResponse fromJson(const Json& json);
};

}  // namespace tandrel
