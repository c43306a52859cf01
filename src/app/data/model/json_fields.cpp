#include "app/data/model/json_fields.h"

#include <stdexcept>
#include <string>

namespace tandrel {

namespace {

const Json* present(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw std::invalid_argument(std::string("'") + key + "' is not " + expected);
}

}  // namespace

const Json& JsonFields::object(const Json& json, const char* record) {
    if (!json.is_object()) {
        throw std::invalid_argument(std::string(record) + " must be a JSON object");
    }
    return json;
}

std::optional<QString> JsonFields::text(const Json& json, const char* key) {
    const Json* value = present(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongType(key, "a text");
    }
    return toQt(value->get<std::string>());
}

std::optional<bool> JsonFields::boolean(const Json& json, const char* key) {
    const Json* value = present(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        wrongType(key, "a boolean");
    }
    return value->get<bool>();
}

std::optional<int> JsonFields::integer(const Json& json, const char* key) {
    const Json* value = present(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number_integer()) {
        wrongType(key, "an integer");
    }
    return value->get<int>();
}

std::optional<Json> JsonFields::child(const Json& json, const char* key) {
    const Json* value = present(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        wrongType(key, "an object");
    }
    return *value;
}

std::vector<Json> JsonFields::array(const Json& json, const char* key) {
    const Json* value = present(json, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        wrongType(key, "a list");
    }
    return std::vector<Json>(value->begin(), value->end());
}

QString JsonFields::requiredText(const Json& json, const char* key) {
    auto result = text(json, key);
    if (!result) {
        throw std::invalid_argument(std::string("'") + key + "' is required");
    }
    return *result;
}

Json JsonFields::value(const std::optional<QString>& text) {
    return text ? Json(toStd(*text)) : Json(nullptr);
}

Json JsonFields::value(const std::optional<bool>& flag) {
    return flag ? Json(*flag) : Json(nullptr);
}

Json JsonFields::value(const std::optional<int>& number) {
    return number ? Json(*number) : Json(nullptr);
}

}  // namespace tandrel
