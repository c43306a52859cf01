#pragma once

#include <vector>

#include "platform/router.h"

namespace tandrel {

// The main window's route table.
class AppPages {
public:
    static std::vector<RouteDefinition> routes();
    // The annotation editor for the path given as the route's arguments (none: no image); it
    // pops with the saved file's path, or empty.
    static std::function<QWidget*(const QVariant&)> imageEditPage();
};

}  // namespace tandrel
