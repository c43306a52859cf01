/*
 * Maps the single "organization" key of a workspace selection; the keys inside it belong to
 * Organization's own table.
 */
#include "app/data/model/response/select_workspace_response.h"

namespace tandrel {

const json_field::Schema<SelectWorkspaceResponse>& SelectWorkspaceResponse::schema() {
    using json_field::field;
    static const json_field::Schema<SelectWorkspaceResponse> schema{
        "SelectWorkspaceResponse",
        field<&SelectWorkspaceResponse::organization>("organization"),
    };
    return schema;
}

}  // namespace tandrel
