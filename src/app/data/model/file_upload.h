#pragma once

#include <QString>
#include <optional>

#include "app/data/model/json_field.h"

namespace tandrel {

// One file of a tab's upload list.
struct FileUpload {
    static inline const QString kNoUpload = QStringLiteral("NO_UPLOAD");
    static inline const QString kUploading = QStringLiteral("UPLOADING");
    static inline const QString kUploaded = QStringLiteral("UPLOADED");

    QString tempId;
    QString files;  // the local path
    QString filenames;
    QString keys;
    QString uploadStatus = kNoUpload;
    double countUpload = 0.0;
    bool isLocal = true;
    QString type;
    // Why the queue gave up on the record; written only while it stands, so lists stored
    // before it existed read as records waiting for their upload.
    std::optional<QString> failure;

    // Identifies the record in memory for the life of the process, so an upload run can follow
    // it while other records are removed; never stored.
    quint64 uid = nextUid();

    // A new record of a tab: nothing uploaded yet.
    static FileUpload create(const QString& path, const QString& displayName, const QString& tempId,
                             const QString& type);
    static const json_field::Schema<FileUpload>& schema();
    // Throws std::invalid_argument for a record of the wrong shape.
    static FileUpload fromJson(const Json& json);
    Json toJson() const;

    bool isFinished() const { return uploadStatus == kUploaded && !isLocal; }

  private:
    static quint64 nextUid();
};

}  // namespace tandrel
