/*
 * Maps the record that links a member to a project, joining "project_id" and "user_id" with
 * presence details and timestamps.
 */
#include "app/data/model/response/project_collaborators.h"

namespace tandrel {

const json_field::Schema<ProjectCollaborators>& ProjectCollaborators::schema() {
    using json_field::field;
    // The record's own "id" is a separate key from both "project_id" and "user_id", so the three
    // entries must not be exchanged, though all have the same type.
    static const json_field::Schema<ProjectCollaborators> schema{
        "ProjectCollaborators",
        field<&ProjectCollaborators::createdAt>("created_at"),
        field<&ProjectCollaborators::updatedAt>("updated_at"),
        field<&ProjectCollaborators::id>("id"),
        field<&ProjectCollaborators::lastDeviceType>("last_device_type"),
        field<&ProjectCollaborators::lastOnlineAt>("last_online_at"),
        field<&ProjectCollaborators::online>("online"),
        field<&ProjectCollaborators::projectId>("project_id"),
        field<&ProjectCollaborators::userId>("user_id"),
        field<&ProjectCollaborators::deletedAt>("deleted_at"),
    };
    return schema;
}

}  // namespace tandrel
