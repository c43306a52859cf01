/*
 * Holds a section with its place and project id, and converts it through one schema.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// One section of a project.
struct Sections {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    // Unlike its neighbours this isn't optional, so the type can't record an absent name.
    QString name;
    std::optional<int> position;
    std::optional<QString> projectId;

    static const json_field::Schema<Sections>& schema();
    static Sections fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
