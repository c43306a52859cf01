#pragma once

#include <QString>

#include "app/data/model/json_field.h"

namespace tandrel {

// The organization to select; only used to build the path.
struct SelectWorkspaceParams {
    QString id;

    static const json_field::Schema<SelectWorkspaceParams>& schema();
    static SelectWorkspaceParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
