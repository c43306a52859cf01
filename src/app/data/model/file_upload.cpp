#include "app/data/model/file_upload.h"

#include <stdexcept>

#include "app/data/model/json_field.h"

namespace tandrel {

FileUpload FileUpload::create(const QString& path, const QString& displayName,
                              const QString& tempId, const QString& type) {
    FileUpload record;
    record.tempId = tempId;
    record.files = path;
    record.filenames = displayName;
    record.type = type;
    return record;
}

FileUpload FileUpload::fromJson(const Json& json) {
    json_field::requireObject(json, "FileUpload");
    FileUpload record;
    record.tempId = json_field::require<QString>(json, "tempId");
    record.files = json_field::require<QString>(json, "files");
    record.filenames = json_field::require<QString>(json, "filenames");
    record.keys = json_field::require<QString>(json, "keys");
    record.uploadStatus = json_field::require<QString>(json, "uploadStatus");
    record.countUpload = json_field::require<double>(json, "countUpload");
    record.isLocal = json_field::require<bool>(json, "isLocal");
    record.type = json_field::require<QString>(json, "type");
    if (record.uploadStatus != kNoUpload && record.uploadStatus != kUploading &&
        record.uploadStatus != kUploaded) {
        throw std::invalid_argument("uploadStatus: unknown status");
    }
    return record;
}

Json FileUpload::toJson() const {
    Json json = Json::object();
    json["tempId"] = toStd(tempId);
    json["files"] = toStd(files);
    json["filenames"] = toStd(filenames);
    json["keys"] = toStd(keys);
    json["uploadStatus"] = toStd(uploadStatus);
    json["countUpload"] = countUpload;
    json["isLocal"] = isLocal;
    json["type"] = toStd(type);
    return json;
}

quint64 FileUpload::nextUid() {
    static quint64 counter = 0;
    return ++counter;
}

}  // namespace tandrel
