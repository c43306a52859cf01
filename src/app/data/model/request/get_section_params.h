#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// Query of a project's section list.
struct GetSectionParams {
    QString projectId;

    Json toJson() const { return Json{{"projectId", toStd(projectId)}}; }
};

}  // namespace tandrel
