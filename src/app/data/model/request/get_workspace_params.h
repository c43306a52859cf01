#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// One page of the member's organizations.
struct GetWorkspaceParams {
    int page = 0;
    int perPage = 3;

    Json toJson() const;
};

}  // namespace tandrel
