/*
 * Reads the box's files straight from disk and hands out the upload lists in them. The static read
 * decides once which file supplies the contents, and later queries use that snapshot, so they miss
 * changes made on disk since.
 */
#include "box_on_disk.h"

#include <QDir>
#include <QFile>

#include "app/data/model/upload_list_text.h"
#include "platform/json_parse.h"
#include "platform/storage_box.h"

namespace tandrel::test {

namespace {

std::optional<Json> objectIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    Json parsed = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    // JSON of another kind, such as an array, counts as unreadable, so contents_ is always an
    // object.
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

BoxOnDisk BoxOnDisk::read(const QString& folder) {
    const QString main = QDir(folder).filePath(QString::fromLatin1(StorageBox::kMainBoxName));
    BoxOnDisk box;
    const auto backup = objectIn(main + QStringLiteral(".bak"));
    box.backupReadable_ = backup.has_value();
    if (auto contents = objectIn(main + QStringLiteral(".gs"))) {
        box.mainReadable_ = true;
        box.contents_ = std::move(*contents);
    } else if (backup) {
        // With neither file readable, contents_ stays empty and listReadable is true for every
        // key, so readable() has to be asked as well.
        box.contents_ = *backup;
    }
    return box;
}

std::vector<FileUpload> BoxOnDisk::list(const char* key) const {
    const auto it = contents_.find(key);
    if (it == contents_.end() || !it->is_string()) {
        return {};
    }
    try {
        return UploadListText::read(it->get<std::string>());
    } catch (const std::exception&) {
        // Broken text looks like an empty list here; listReadable tells the two apart.
        return {};
    }
}

bool BoxOnDisk::listReadable(const char* key) const {
    const auto it = contents_.find(key);
    if (it == contents_.end()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    try {
        UploadListText::read(it->get<std::string>());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tandrel::test
