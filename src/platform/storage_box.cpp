/*
 * Keeps named JSON objects in memory and mirrors each to a main file and a backup. open() hands
 * out one shared box per name and loads it on first use. Changes go to the in-memory object, mark
 * it dirty and restart a short timer, whose timeout calls flush(). flush() writes the main file
 * first and the backup only once that has succeeded, so a failed save leaves the earlier backup
 * alone. Each box keeps the folder it was created with, so setFolder() has to run before the first
 * open().
 */
#include "platform/storage_box.h"

#include "platform/credential_store.h"
#include "platform/json_parse.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <map>
#include <memory>

namespace tandrel {

Q_LOGGING_CATEGORY(lcBox, "tandrel.box")

namespace {

constexpr int kSaveDelayMs = 30;

QString& folderOverride() {
    static QString folder;
    return folder;
}

// Owns the shared boxes. References returned by open() stay valid until closeAllForTesting()
// clears this map or the process ends.
std::map<QString, std::unique_ptr<StorageBox>>& openBoxes() {
    static std::map<QString, std::unique_ptr<StorageBox>> boxes;
    return boxes;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The member's account, workspace and lists: nobody else on the machine reads them.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write counts as failure; cancelling discards the temporary file and leaves the old
    // one in place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// How many unreadable main files are kept beside the box, newest first.
constexpr int kUnreadableCopiesKept = 3;

// What could not be read may still be recovered by hand; the restored box must not overwrite
// it. The copies are named "<main file>.unreadable-<UTC time>"; the oldest go first.
void keepUnreadableCopy(const QString& mainPath) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString copy = mainPath + QStringLiteral(".unreadable-") + stamp;
    // Copies made within the same millisecond get "-1", "-2" and so on, so an earlier copy is not
    // in the way.
    for (int n = 1; QFileInfo::exists(copy); ++n) {
        copy = mainPath + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    }
    if (!QFile::copy(mainPath, copy)) {
        qCWarning(lcBox) << "unreadable box file could not be kept:" << mainPath;
        return;
    }
    const QFileInfo main(mainPath);
    QDir dir = main.dir();
    QStringList copies =
        dir.entryList({main.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files, QDir::Name);
    // The stamps have a fixed width, so sorting by name is sorting by age and the first entry is
    // the oldest.
    while (copies.size() > kUnreadableCopiesKept) {
        QFile::remove(dir.filePath(copies.takeFirst()));
    }
}

}  // namespace

StorageBox& StorageBox::open(const QString& name) {
    auto& boxes = openBoxes();
    auto it = boxes.find(name);
    if (it == boxes.end()) {
        auto box = std::make_unique<StorageBox>(name, folder());
        box->load();
        it = boxes.emplace(name, std::move(box)).first;
    }
    return *it->second;
}

QString StorageBox::folder() {
    // The folder set in code wins over the environment variable, which wins over the documents
    // folder. An empty string counts as not set.
    if (!folderOverride().isEmpty()) {
        return folderOverride();
    }
    const QString fromEnv = qEnvironmentVariable("TANDREL_DOCUMENTS_DIR");
    if (!fromEnv.isEmpty()) {
        return fromEnv;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void StorageBox::setFolder(const QString& folder) { folderOverride() = folder; }

void StorageBox::flushAll() {
    for (auto& [name, box] : openBoxes()) {
        box->flush();
    }
}

void StorageBox::closeAllForTesting() {
    // The destructor flushes, so the dirty mark has to go first; otherwise clearing the map would
    // write the boxes to disk.
    for (auto& [name, box] : openBoxes()) {
        box->saveTimer_.stop();
        box->dirty_ = false;
    }
    openBoxes().clear();
}

StorageBox::StorageBox(const QString& name, const QString& folder) : name_(name), folder_(folder) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { flush(); });
}

// Saves changes whose timer has not fired yet.
StorageBox::~StorageBox() { flush(); }

QString StorageBox::mainPath() const { return QDir(folder_).filePath(name_ + ".gs"); }

QString StorageBox::backupPath() const { return QDir(folder_).filePath(name_ + ".bak"); }

std::optional<Json> StorageBox::readObjectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    Json parsed = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    // Valid JSON that is not an object, such as an array, is refused too, because the box is
    // addressed by keys.
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

void StorageBox::load() {
    if (auto main = readObjectFile(mainPath())) {
        data_ = std::move(*main);
        return;
    }
    // A missing main file is normal on first use; one that exists but could not be read is set
    // aside before the flush below replaces it.
    const bool unreadable = QFileInfo::exists(mainPath());
    qCDebug(lcBox) << "box" << name_ << "main file" << (unreadable ? "unreadable" : "missing")
                   << "- restoring from backup";
    if (unreadable) {
        keepUnreadableCopy(mainPath());
    }
    auto backup = readObjectFile(backupPath());
    data_ = backup ? std::move(*backup) : Json::object();
    // Marked dirty because flush() returns early on a clean box. Both files are then rewritten,
    // even when neither was readable and the box starts empty.
    dirty_ = true;
    flush();
}

std::optional<Json> StorageBox::read(const QString& key) const {
    auto it = data_.find(toStd(key));
    if (it == data_.end()) {
        return std::nullopt;
    }
    return *it;
}

// Unlike read(), which returns a stored JSON null as a value, this treats null as no data.
bool StorageBox::hasData(const QString& key) const {
    auto it = data_.find(toStd(key));
    return it != data_.end() && !it->is_null();
}

void StorageBox::write(const QString& key, Json value) {
    data_[toStd(key)] = std::move(value);
    scheduleSave();
}

void StorageBox::remove(const QString& key) {
    // Removing an absent key changes nothing and so causes no save.
    if (data_.erase(toStd(key)) > 0) {
        scheduleSave();
    }
}

void StorageBox::erase() {
    // Emitted while data_ is still complete, so directly connected listeners can read it; erased()
    // follows once the box is empty.
    emit aboutToErase();
    data_ = Json::object();
    scheduleSave();
    // Only the main box is tied to the stored token; erasing another box leaves it alone.
    if (name_ == QLatin1String(kMainBoxName)) {
        CredentialStore::instance().deleteToken();
    }
    emit erased();
}

void StorageBox::scheduleSave() {
    dirty_ = true;
    // Starting a running timer begins the delay anew: writes at 0, 10 and 20 ms lead to one save
    // at about 50 ms.
    saveTimer_.start();
}

bool StorageBox::flush() {
    saveTimer_.stop();
    if (!dirty_) {
        return true;
    }
    QDir().mkpath(folder_);
    const QByteArray bytes = QByteArray::fromStdString(data_.dump());
    if (!writeFileAtomically(mainPath(), bytes)) {
        qCWarning(lcBox) << "box" << name_ << "could not be saved";
        // dirty_ stays set, so the next flush() tries again.
        return false;
    }
    dirty_ = false;
    // A failed backup is only logged and the result is still true, as the main file holds the
    // data. The mark is already cleared, so the backup catches up with the next save.
    if (!writeFileAtomically(backupPath(), bytes)) {
        qCWarning(lcBox) << "box" << name_ << "backup could not be saved";
    }
    return true;
}

}  // namespace tandrel
