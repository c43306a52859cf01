/*
 * Declares the single call that registers the repositories.
 */
#pragma once

namespace tandrel {

class RepositoryBindings {
public:
    static void dependencies();
};

}  // namespace tandrel
