#include "app/data/model/upload_list_text.h"

#include <stdexcept>

#include "platform/json_parse.h"

namespace tandrel {

std::vector<FileUpload> UploadListText::read(const std::string& text) {
    const Json array = parseJson(text);
    if (!array.is_array()) {
        throw std::invalid_argument("the stored list is not a JSON array");
    }
    std::vector<FileUpload> records;
    records.reserve(array.size());
    for (const auto& item : array) {
        records.push_back(FileUpload::fromJson(item));
    }
    return records;
}

std::string UploadListText::write(const std::vector<FileUpload>& records) {
    Json array = Json::array();
    for (const auto& record : records) {
        array.push_back(record.toJson());
    }
    return array.dump();
}

}  // namespace tandrel
