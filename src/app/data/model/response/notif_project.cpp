/*
 * Maps a task-activity notification to and from JSON. NotifListResponse holds these records as the
 * items of its project feed, and each one can carry nested records for the people and objects
 * involved.
 */
#include "app/data/model/response/notif_project.h"

namespace tandrel {

const json_field::Schema<NotifProject>& NotifProject::schema() {
    using json_field::field;
    // Multi-word keys are snake_case throughout, for example notifiedAt is "notified_at". The id
    // and type entries for objectable and parentable are separate from the nested "objectable" and
    // "parentable" entries.
    static const json_field::Schema<NotifProject> schema{
        "NotifProject",
        field<&NotifProject::createdAt>("created_at"),
        field<&NotifProject::updatedAt>("updated_at"),
        field<&NotifProject::id>("id"),
        field<&NotifProject::activity>("activity"),
        field<&NotifProject::title>("title"),
        field<&NotifProject::body>("body"),
        field<&NotifProject::read>("read"),
        field<&NotifProject::notifiedAt>("notified_at"),
        field<&NotifProject::senderName>("sender_name"),
        field<&NotifProject::objectableId>("objectable_id"),
        field<&NotifProject::objectableType>("objectable_type"),
        field<&NotifProject::parentableId>("parentable_id"),
        field<&NotifProject::parentableType>("parentable_type"),
        field<&NotifProject::user>("user"),
        field<&NotifProject::sender>("sender"),
        field<&NotifProject::sectionId>("section_id"),
        field<&NotifProject::objectable>("objectable"),
        field<&NotifProject::parentable>("parentable"),
    };
    return schema;
}

}  // namespace tandrel
