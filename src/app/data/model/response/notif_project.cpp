#include "app/data/model/response/notif_project.h"

#include "app/data/model/json_field.h"

namespace tandrel {

NotifProject NotifProject::fromJson(const Json& json) {
    json_field::requireObject(json, "NotifProject");
    NotifProject record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.id = json_field::read<QString>(json, "id");
    record.activity = json_field::read<QString>(json, "activity");
    record.title = json_field::read<QString>(json, "title");
    record.body = json_field::read<QString>(json, "body");
    record.read = json_field::read<bool>(json, "read");
    record.notifiedAt = json_field::read<QString>(json, "notified_at");
    record.senderName = json_field::read<QString>(json, "sender_name");
    record.objectableId = json_field::read<QString>(json, "objectable_id");
    record.objectableType = json_field::read<QString>(json, "objectable_type");
    record.parentableId = json_field::read<QString>(json, "parentable_id");
    record.parentableType = json_field::read<QString>(json, "parentable_type");
    record.user = json_field::read<TaskActivityUser>(json, "user");
    record.sender = json_field::read<TaskActivityUser>(json, "sender");
    record.sectionId = json_field::read<QString>(json, "section_id");
    record.objectable = json_field::read<Objectable>(json, "objectable");
    record.parentable = json_field::read<Parentable>(json, "parentable");
    return record;
}

Json NotifProject::toJson() const {
    Json json = Json::object();
    json_field::write(json, "created_at", createdAt);
    json_field::write(json, "updated_at", updatedAt);
    json_field::write(json, "id", id);
    json_field::write(json, "activity", activity);
    json_field::write(json, "title", title);
    json_field::write(json, "body", body);
    json_field::write(json, "read", read);
    json_field::write(json, "notified_at", notifiedAt);
    json_field::write(json, "sender_name", senderName);
    json_field::write(json, "objectable_id", objectableId);
    json_field::write(json, "objectable_type", objectableType);
    json_field::write(json, "parentable_id", parentableId);
    json_field::write(json, "parentable_type", parentableType);
    json_field::write(json, "user", user);
    json_field::write(json, "sender", sender);
    json_field::write(json, "section_id", sectionId);
    json_field::write(json, "objectable", objectable);
    json_field::write(json, "parentable", parentable);
    return json;
}

}  // namespace tandrel
