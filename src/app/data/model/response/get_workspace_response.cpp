/*
 * Ties the organization page to its JSON key.
 */
#include "app/data/model/response/get_workspace_response.h"

namespace tandrel {

const json_field::Schema<GetWorkspaceResponse>& GetWorkspaceResponse::schema() {
    using json_field::Absent;
    using json_field::field;
    // The member is a plain vector with no unset state, hence the explicit Absent::defaulted.
    static const json_field::Schema<GetWorkspaceResponse> schema{
        "GetWorkspaceResponse",
        field<&GetWorkspaceResponse::organizations, Absent::defaulted>("organizations"),
    };
    return schema;
}

}  // namespace tandrel
