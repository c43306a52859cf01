/*
 * Reads a project's sections out of a response body.
 */
#include "app/data/model/response/get_section_response.h"

#include "app/data/model/json_field.h"

namespace tandrel {

GetSectionResponse GetSectionResponse::fromJson(const Json& json) {
    json_field::requireObject(json, "GetSectionResponse");
    GetSectionResponse response;
    // An empty optional becomes an empty vector, so callers can loop unchecked.
    response.sections = json_field::read<std::vector<Sections>>(json, "sections").value_or(std::vector<Sections>{});
    return response;
}

}  // namespace tandrel
