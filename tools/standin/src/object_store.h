#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tandrel::standin {

struct StoredObject {
    std::string key;
    std::uint64_t size = 0;
    std::string contentType;
    std::string fileName;
    std::string etag;
    std::filesystem::path path;
};

// Uploaded objects on disk. Each object is a file named by the digest of its key (keys hold
// names that the file system may not take), with a small JSON description beside it; the
// index is rebuilt from those when the stand-in starts on the same data folder.
class ObjectStore {
  public:
    explicit ObjectStore(std::filesystem::path folder);

    // A fresh file to stream an upload into before it is committed.
    std::filesystem::path temporaryPath() const;
    void commit(StoredObject object, const std::filesystem::path& temporary);
    std::optional<StoredObject> find(const std::string& key) const;
    std::vector<StoredObject> list() const;
    void clear();

  private:
    std::filesystem::path pathFor(const std::string& key) const;
    void load();

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::map<std::string, StoredObject> objects_;
};

}  // namespace tandrel::standin
