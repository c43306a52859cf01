#pragma once

#include <vector>

#include "platform/router.h"

namespace tandrel {

// The main window's route table.
class AppPages {
public:
    static std::vector<RouteDefinition> routes();
};

}  // namespace tandrel
