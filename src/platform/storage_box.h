#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "platform/json.h"

namespace tandrel {

// A persistent key-value box: one JSON object in "<name>.gs" in the documents folder, with a
// copy "<name>.bak" refreshed after each successful save. Writes land in memory at once and are
// saved shortly after; bursts of writes are coalesced into one save.
class StorageBox : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kMainBoxName = "Tandrel.prod";

    // The shared box of that name (one in-memory copy per process), loaded on first open.
    static StorageBox& open(const QString& name = QString::fromLatin1(kMainBoxName));
    // Where boxes live; defaults to the user's documents folder (TANDREL_DOCUMENTS_DIR overrides).
    static QString folder();
    static void setFolder(const QString& folder);
    // Saves every open box now (used at exit).
    static void flushAll();
    // Forgets every open box without saving; tests reopen boxes from disk with it.
    static void closeAllForTesting();

    StorageBox(const QString& name, const QString& folder);
    ~StorageBox() override;

    // Reads the main file, falling back to the backup, then to an empty box; whenever a
    // fallback was needed the restored content is written back at once.
    void load();

    std::optional<Json> read(const QString& key) const;
    bool hasData(const QString& key) const;
    void write(const QString& key, Json value);
    void remove(const QString& key);
    // Removes every key (the credential store's token goes too, see CredentialStore) and saves.
    void erase();

    // Saves pending changes now. Returns false when the file could not be written.
    bool flush();

    QString mainPath() const;
    QString backupPath() const;
    const Json& contents() const { return data_; }

signals:
    // Before every key goes: the last moment to move something of the signed-in member aside.
    void aboutToErase();
    void erased();

private:
    void scheduleSave();
    static std::optional<Json> readObjectFile(const QString& path);

    QString name_;
    QString folder_;
    Json data_ = Json::object();
    QTimer saveTimer_;
    bool dirty_ = false;
};

}  // namespace tandrel
