#pragma once

#include <QString>

#include "app/data/model/json_field.h"

namespace tandrel {

// The query of a presign request.
struct PresignParams {
    QString filename;

    static const json_field::Schema<PresignParams>& schema();
    static PresignParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
