#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The document of a chat message: its name and address.
struct File {
    QString name;
    QString url;

    static File fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
