#pragma once

#include <vector>

#include "app/data/model/response/sections.h"
#include "platform/json.h"

namespace tandrel {

// A project's section list; an absent or null "sections" reads as empty.
struct GetSectionResponse {
    std::vector<Sections> sections;

    static GetSectionResponse fromJson(const Json& json);
};

}  // namespace tandrel
