/*
 * Reads the project list out of a response body.
 */
#include "app/data/model/response/get_project_response.h"

#include "app/data/model/json_field.h"

namespace tandrel {

GetProjectResponse GetProjectResponse::fromJson(const Json& json) {
    json_field::requireObject(json, "GetProjectResponse");
    GetProjectResponse response;
    // An empty optional becomes an empty vector, so callers can loop unchecked.
    response.projects = json_field::read<std::vector<Projects>>(json, "projects").value_or(std::vector<Projects>{});
    return response;
}

}  // namespace tandrel
