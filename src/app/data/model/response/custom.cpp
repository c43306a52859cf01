/*
 * Ties Custom to its JSON keys.
 */
#include "app/data/model/response/custom.h"

namespace tandrel {

const json_field::Schema<Custom>& Custom::schema() {
    using json_field::field;
    // Multi-word keys are snake_case here, so timezoneArea is matched with "timezone_area";
    // respelling a key breaks the match for that member.
    static const json_field::Schema<Custom> schema{
        "Custom",
        field<&Custom::phone>("phone"),
        field<&Custom::status>("status"),
        field<&Custom::availability>("availability"),
        field<&Custom::timezoneArea>("timezone_area"),
        field<&Custom::timezoneTime>("timezone_time"),
    };
    return schema;
}

}  // namespace tandrel
