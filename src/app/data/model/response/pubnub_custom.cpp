/*
 * Maps the custom part of a chat identity, which PubnubObject nests under its "custom" key.
 */
#include "app/data/model/response/pubnub_custom.h"

namespace tandrel {

const json_field::Schema<PubnubCustom>& PubnubCustom::schema() {
    using json_field::field;
    // Keys here use snake_case, such as "color_label", while the enclosing PubnubObject uses
    // camelCase ones such as "profileUrl".
    static const json_field::Schema<PubnubCustom> schema{
        "PubnubCustom",
        field<&PubnubCustom::availability>("availability"),
        field<&PubnubCustom::colorLabel>("color_label"),
        field<&PubnubCustom::initialName>("initial_name"),
        field<&PubnubCustom::phone>("phone"),
        field<&PubnubCustom::status>("status"),
        field<&PubnubCustom::timezoneArea>("timezone_area"),
        field<&PubnubCustom::timezoneTime>("timezone_time"),
    };
    return schema;
}

}  // namespace tandrel
