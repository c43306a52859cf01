#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The document of a chat message: its name and address.
struct File {
    QString name;
    QString url;

    static const json_field::Schema<File>& schema();
    static File fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
