/*
 * Picks the json_field codec for each type, so records read field by field get the same type
 * checks as those with a schema. The value() overloads go the other way and write an empty
 * optional as null, which the readers take as absent again.
 */
#include "app/data/model/json_fields.h"

#include "app/data/model/json_field.h"

namespace tandrel {

// Returns the very reference it was given, so the check fits inside an expression; the result
// lives no longer than the argument.
const Json& JsonFields::object(const Json& json, const char* record) {
    json_field::requireObject(json, record);
    return json;
}

std::optional<QString> JsonFields::text(const Json& json, const char* key) {
    return json_field::read<QString>(json, key);
}

std::optional<bool> JsonFields::boolean(const Json& json, const char* key) {
    return json_field::read<bool>(json, key);
}

// A whole number that does not fit an int, such as 3000000000, throws instead of being cut off.
std::optional<int> JsonFields::integer(const Json& json, const char* key) {
    return json_field::read<int>(json, key);
}

// Accepts a value of any type but null, so checking its shape is left to the caller.
std::optional<Json> JsonFields::child(const Json& json, const char* key) {
    return json_field::read<Json>(json, key);
}

std::vector<Json> JsonFields::array(const Json& json, const char* key) {
    return json_field::items(json, key);
}

QString JsonFields::requiredText(const Json& json, const char* key) {
    return json_field::require<QString>(json, key);
}

Json JsonFields::value(const std::optional<QString>& text) {
    return text ? json_field::Codec<QString>::write(*text) : Json(nullptr);
}

Json JsonFields::value(const std::optional<bool>& flag) {
    return flag ? Json(*flag) : Json(nullptr);
}

Json JsonFields::value(const std::optional<int>& number) {
    return number ? Json(*number) : Json(nullptr);
}

}  // namespace tandrel
