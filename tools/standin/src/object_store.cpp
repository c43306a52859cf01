/*
 * Keeps uploaded objects as files in one folder with an in-memory index over them. An upload is
 * written to a path from temporaryPath and then handed to commit, which moves it into place,
 * writes its description and adds it to the index; find and list answer from the index alone. The
 * mutex guards the index and the file changes made together with it. At construction load rebuilds
 * the index from the descriptions.
 */
#include "object_store.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "crypto.h"

namespace tandrel::standin {

namespace fs = std::filesystem;

ObjectStore::ObjectStore(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    load();
}

fs::path ObjectStore::pathFor(const std::string& key) const {
    // The hex digest has a fixed length and no separators, so a key such as "a/../b" cannot lead
    // outside the folder.
    return folder_ / (Crypto::hex(Crypto::sha256(key)) + ".bin");
}

fs::path ObjectStore::temporaryPath() const {
    // The file is in the store's own folder so that the rename in commit stays on one file system,
    // and the .part ending lets load recognise leftovers.
    return folder_ / ("upload-" + Crypto::randomHex(12) + ".part");
}

void ObjectStore::commit(StoredObject object, const fs::path& temporary) {
    object.path = pathFor(object.key);
    nlohmann::ordered_json description;
    description["key"] = object.key;
    description["size"] = object.size;
    description["content_type"] = object.contentType;
    description["file_name"] = object.fileName;
    description["etag"] = object.etag;
    std::lock_guard lock(mutex_);
    // The data goes in place before its description. If the process stops in between for a new
    // key, load finds no .json and ignores the data file.
    fs::rename(temporary, object.path);
    std::ofstream(fs::path(object.path).replace_extension(".json")) << description.dump();
    objects_[object.key] = object;
}

std::optional<StoredObject> ObjectStore::find(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(key);
    if (it == objects_.end())
        return std::nullopt;
    // Returns a copy, which stays valid after the lock is released even if the entry is replaced
    // or cleared.
    return it->second;
}

std::vector<StoredObject> ObjectStore::list() const {
    std::lock_guard lock(mutex_);
    std::vector<StoredObject> all;
    for (const auto& [key, object] : objects_) all.push_back(object);
    return all;
}

void ObjectStore::clear() {
    std::lock_guard lock(mutex_);
    for (const auto& [key, object] : objects_) {
        std::error_code ignored;
        // Errors are ignored so that one missing file does not keep the rest from being removed.
        fs::remove(object.path, ignored);
        fs::remove(fs::path(object.path).replace_extension(".json"), ignored);
    }
    objects_.clear();
}

// Runs from the constructor, before another thread can reach the store, so it takes no lock.
void ObjectStore::load() {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        if (entry.path().extension() == ".part") {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
            continue;
        }
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, broken JSON gives a discarded value, which the is_object
        // test below skips.
        nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
        if (!description.is_object() || !description["key"].is_string())
            continue;
        StoredObject object;
        object.key = description["key"];
        object.path = pathFor(object.key);
        if (!fs::exists(object.path))
            continue;
        // The size comes from the file itself, not from the description.
        object.size = fs::file_size(object.path);
        object.contentType = description.value("content_type", "application/octet-stream");
        object.fileName = description.value("file_name", "");
        object.etag = description.value("etag", "");
        objects_[object.key] = object;
    }
}

}  // namespace tandrel::standin
