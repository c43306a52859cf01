#pragma once

#include "app/data/model/request/task.h"

namespace tandrel {

// Body of the task creation.
struct CreateTaskParams {
    Task task;

    Json toJson() const { return Json{{"task", task.toJson()}}; }
};

}  // namespace tandrel
