#pragma once

#include <string>
#include <vector>

#include "app/data/model/file_upload.h"

namespace tandrel {

// A tab's upload list as the box keeps it: the JSON text of an array of FileUpload records.
struct UploadListText {
    struct Reading {
        std::vector<FileUpload> records;
        Json unreadable = Json::array();  // the items that are no record, as they stand
    };

    // Throws std::invalid_argument for a text that is not a JSON array.
    static Reading readEach(const std::string& text);
    // Throws std::invalid_argument for a text that is not such an array of records.
    static std::vector<FileUpload> read(const std::string& text);
    static std::string write(const std::vector<FileUpload>& records);
};

}  // namespace tandrel
