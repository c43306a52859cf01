/*
 * Declares the single call that registers the local data sources.
 */
#pragma once

namespace tandrel {

class LocalSourceBindings {
public:
    static void dependencies();
};

}  // namespace tandrel
