#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// Non-template face of json_field for records that read field by field. Absent keys and null
// read as nullopt; a value of the wrong type throws std::invalid_argument naming the key.
class JsonFields {
  public:
    // The value must be a JSON object (records are built from objects only).
    static const Json& object(const Json& json, const char* record);

    static std::optional<QString> text(const Json& json, const char* key);
    static std::optional<bool> boolean(const Json& json, const char* key);
    static std::optional<int> integer(const Json& json, const char* key);
    static std::optional<Json> child(const Json& json, const char* key);
    static std::vector<Json> array(const Json& json, const char* key);
    static QString requiredText(const Json& json, const char* key);

    static Json value(const std::optional<QString>& text);
    static Json value(const std::optional<bool>& flag);
    static Json value(const std::optional<int>& number);

    template <class Record>
    static std::vector<Record> records(const Json& json, const char* key) {
        std::vector<Record> result;
        for (const Json& item : array(json, key)) {
            result.push_back(Record::fromJson(item));
        }
        return result;
    }

    template <class Record>
    static Json recordsJson(const std::vector<Record>& records) {
        Json list = Json::array();
        for (const Record& record : records) {
            list.push_back(record.toJson());
        }
        return list;
    }
};

}  // namespace tandrel
