/*
 * Converts upload records to and from JSON through one field table and builds new ones for a tab.
 * The table checks presence and types, and fromJson() then checks the status text, which the table
 * sees only as a string. The uid is not in the table, so a record read back from JSON gets a new
 * one.
 */
#include "app/data/model/file_upload.h"

#include <stdexcept>

namespace tandrel {

const json_field::Schema<FileUpload>& FileUpload::schema() {
    using json_field::field;
    // Every key except "failure" is required: a record that lacks one, or holds null there, is
    // refused.
    static const json_field::Schema<FileUpload> schema{
        "FileUpload",
        field<&FileUpload::tempId>("tempId"),
        field<&FileUpload::files>("files"),
        field<&FileUpload::filenames>("filenames"),
        field<&FileUpload::keys>("keys"),
        field<&FileUpload::uploadStatus>("uploadStatus"),
        field<&FileUpload::countUpload>("countUpload"),
        field<&FileUpload::isLocal>("isLocal"),
        field<&FileUpload::type>("type"),
        field<&FileUpload::failure, json_field::Absent::omitted>("failure"),
    };
    return schema;
}

FileUpload FileUpload::fromJson(const Json& json) {
    FileUpload record = schema().read(json);
    // Only the three known texts pass, and case matters, so "uploaded" throws.
    if (record.uploadStatus != kNoUpload && record.uploadStatus != kUploading &&
        record.uploadStatus != kUploaded) {
        throw std::invalid_argument("FileUpload.uploadStatus: unknown status");
    }
    return record;
}

Json FileUpload::toJson() const {
    return schema().write(*this);
}

FileUpload FileUpload::create(const QString& path, const QString& displayName,
                              const QString& tempId, const QString& type) {
    // Members not set below keep their defaults: empty keys, no upload, zero progress, local and
    // no failure.
    FileUpload record;
    record.tempId = tempId;
    record.files = path;
    record.filenames = displayName;
    record.type = type;
    return record;
}

// Runs as the default initializer of uid, so a newly built record takes the next number, starting
// at 1, while a copy keeps the number of its source.
quint64 FileUpload::nextUid() {
    static quint64 counter = 0;
    return ++counter;
}

}  // namespace tandrel
