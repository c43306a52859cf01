#pragma once

#include <QString>

#include "app/data/model/json_field.h"

namespace tandrel {

// The profile request has no parameters (an empty query).
struct GetProfileParams {
    static const json_field::Schema<GetProfileParams>& schema();
    static GetProfileParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
