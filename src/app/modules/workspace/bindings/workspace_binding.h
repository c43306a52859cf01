/*
 * Declares the static registration step for the workspace selection page.
 */
#pragma once

namespace tandrel {

class WorkspaceBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
