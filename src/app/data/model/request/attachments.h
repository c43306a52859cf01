/*
 * Holds a chat message's file as five strings and leaves the JSON conversion both ways to one
 * shared schema.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The one file of a chat message.
struct Attachments {
    QString fileId;
    QString filename;
    QString attachmentType;
    QString displayName;
    QString code;

    static const json_field::Schema<Attachments>& schema();
    // Throws std::invalid_argument unless all five keys hold strings; other keys are ignored.
    static Attachments fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
