#pragma once

#include "platform/json.h"

namespace tandrel {

// Query of the project list: the bare key "start_date" (a null value).
struct GetProjectParams {
    Json toJson() const { return Json{{"start_date", nullptr}}; }
};

}  // namespace tandrel
