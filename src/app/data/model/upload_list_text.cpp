/*
 * Turns a tab's upload list into JSON text and back. Both readers share one parse: readEach sets
 * bad items aside, while read refuses the whole list if there is one.
 */
#include "app/data/model/upload_list_text.h"

#include <stdexcept>

#include "platform/json_parse.h"

namespace tandrel {

UploadListText::Reading UploadListText::readEach(const std::string& text) {
    const Json array = parseJson(text);
    if (!array.is_array()) {
        throw std::invalid_argument("the stored list is not a JSON array");
    }
    Reading reading;
    reading.records.reserve(array.size());
    for (const auto& item : array) {
        try {
            // A throw from fromJson leaves records untouched, so two good items around a bad one
            // give two records, in order, and one unreadable item.
            reading.records.push_back(FileUpload::fromJson(item));
        } catch (const std::exception&) {
            reading.unreadable.push_back(item);
        }
    }
    return reading;
}

std::vector<FileUpload> UploadListText::read(const std::string& text) {
    Reading reading = readEach(text);
    if (!reading.unreadable.empty()) {
        throw std::invalid_argument("a record of the stored list cannot be read");
    }
    // A member of a local is not moved implicitly; without std::move the vector would be copied.
    return std::move(reading.records);
}

std::string UploadListText::write(const std::vector<FileUpload>& records) {
    Json array = Json::array();
    for (const auto& record : records) {
        array.push_back(record.toJson());
    }
    return array.dump();
}

}  // namespace tandrel
