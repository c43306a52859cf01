#pragma once

#include <string>
#include <vector>

#include "app/data/model/file_upload.h"

namespace tandrel {

// A tab's upload list as the box keeps it: the JSON text of an array of FileUpload records.
struct UploadListText {
    // Throws std::invalid_argument for a text that is not such an array of records.
    static std::vector<FileUpload> read(const std::string& text);
    static std::string write(const std::vector<FileUpload>& records);
};

}  // namespace tandrel
