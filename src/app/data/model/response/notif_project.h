#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/objectable.h"
#include "app/data/model/response/parentable.h"
#include "app/data/model/response/task_activity_user.h"
#include "platform/json.h"

namespace tandrel {

// One task-activity notification.
struct NotifProject {
    std::optional<QString> createdAt;        // "created_at"
    std::optional<QString> updatedAt;        // "updated_at"
    std::optional<QString> id;               // "id"
    std::optional<QString> activity;         // "activity"
    std::optional<QString> title;            // "title"
    std::optional<QString> body;             // "body"
    std::optional<bool> read;                // "read"
    std::optional<QString> notifiedAt;       // "notified_at"
    std::optional<QString> senderName;       // "sender_name"
    std::optional<QString> objectableId;     // "objectable_id"
    std::optional<QString> objectableType;   // "objectable_type"
    std::optional<QString> parentableId;     // "parentable_id"
    std::optional<QString> parentableType;   // "parentable_type"
    std::optional<TaskActivityUser> user;    // "user"
    std::optional<TaskActivityUser> sender;  // "sender"
    std::optional<QString> sectionId;        // "section_id"
    std::optional<Objectable> objectable;    // "objectable"
    std::optional<Parentable> parentable;    // "parentable"

    static NotifProject fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
