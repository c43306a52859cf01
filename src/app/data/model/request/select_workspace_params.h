#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// The organization to select; only used to build the path.
struct SelectWorkspaceParams {
    QString id;

    Json toJson() const;
};

}  // namespace tandrel
