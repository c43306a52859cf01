/*
 * Holds one task-activity notification, with nested records stored by value and conversion through
 * schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/objectable.h"
#include "app/data/model/response/parentable.h"
#include "app/data/model/response/task_activity_user.h"

namespace tandrel {

// One task-activity notification.
struct NotifProject {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    std::optional<QString> activity;
    std::optional<QString> title;
    std::optional<QString> body;
    // Has three states: unset, false and true. Testing the optional alone only tells whether a
    // value came.
    std::optional<bool> read;
    std::optional<QString> notifiedAt;
    std::optional<QString> senderName;
    // This id and the type below stand beside the nested objectable and are optional on their own,
    // so one may be set without the others.
    std::optional<QString> objectableId;
    std::optional<QString> objectableType;
    std::optional<QString> parentableId;
    std::optional<QString> parentableType;
    // Shares its type with sender, so the compiler will not notice if the two are swapped.
    std::optional<TaskActivityUser> user;
    std::optional<TaskActivityUser> sender;
    std::optional<QString> sectionId;
    std::optional<Objectable> objectable;
    std::optional<Parentable> parentable;

    static const json_field::Schema<NotifProject>& schema();
    static NotifProject fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
