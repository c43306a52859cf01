#pragma once

#include <QString>
#include <vector>

#include "app/data/model/file_upload.h"
#include "platform/json.h"

namespace tandrel::test {

// The main storage box as its files on disk hold it at one moment, read as the program reads
// it at start: the main file, else its backup.
class BoxOnDisk {
  public:
    static constexpr const char* kListKeys[] = {"UPLOAD", "CAPTURE", "RECORD"};

    static BoxOnDisk read(const QString& folder);

    bool mainReadable() const { return mainReadable_; }
    // The main file or, failing it, the backup holds a JSON object.
    bool readable() const { return mainReadable_ || backupReadable_; }
    // The records of a tab's list; empty when the key is absent.
    std::vector<FileUpload> list(const char* key) const;
    // Whether the list's text is missing or reads as records.
    bool listReadable(const char* key) const;

  private:
    bool mainReadable_ = false;
    bool backupReadable_ = false;
    Json contents_ = Json::object();
};

}  // namespace tandrel::test
