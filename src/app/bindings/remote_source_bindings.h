/*
 * Declares the single call that registers the remote data sources.
 */
#pragma once

namespace tandrel {

class RemoteSourceBindings {
public:
    static void dependencies();
};

}  // namespace tandrel
