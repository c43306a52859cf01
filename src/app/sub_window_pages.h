#pragma once

#include <vector>

#include "platform/json.h"
#include "platform/router.h"

namespace tandrel {

// The route table of a sub-window: its first screen, chosen by the launch arguments' "type",
// then "/image-edit" and "/recorder-annonation".
class SubWindowPages {
  public:
    static constexpr const char* kFirstRoute = "/";

    // Whether the launch arguments ask for the capture preview.
    static bool isCapturePreview(const Json& launchArguments);
    static std::vector<RouteDefinition> routes(const Json& launchArguments, qint64 windowId);
};

}  // namespace tandrel
