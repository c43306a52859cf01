#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// The query of a presign request.
struct PresignParams {
    QString filename;  // "filename"

    Json toJson() const { return Json{{"filename", toStd(filename)}}; }
};

}  // namespace tandrel
