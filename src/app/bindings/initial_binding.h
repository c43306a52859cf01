#pragma once

namespace tandrel {

// Registers the data layer once at start-up.
class InitialBinding {
public:
    static void dependencies();
};

}  // namespace tandrel
