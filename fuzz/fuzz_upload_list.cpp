// A tab's upload list as the box keeps it. A list that reads must read back the same after it
// is written again: a save never changes what the member had.
#include "app/data/model/upload_list_text.h"
#include "fuzz_support.h"

using namespace tandrel;

namespace {

Json asJson(const std::vector<FileUpload>& records) {
    Json array = Json::array();
    for (const auto& record : records) {
        array.push_back(record.toJson());
    }
    return array;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<FileUpload> records;
    try {
        records = UploadListText::read(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    const std::vector<FileUpload> again = UploadListText::read(UploadListText::write(records));
    if (asJson(again) != asJson(records)) {
        fuzz::fail("a saved upload list read back differently");
    }
    return 0;
}
