#pragma once

namespace tandrel {

// "/project", "/section" and "/createTask": the list controllers and the task draft, one-shot.
class ProjectBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
