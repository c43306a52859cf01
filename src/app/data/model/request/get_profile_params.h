#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// The profile request has no parameters (an empty query).
struct GetProfileParams {
    Json toJson() const;
};

}  // namespace tandrel
