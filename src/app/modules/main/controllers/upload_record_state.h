#pragma once

#include <QString>

namespace tandrel {

// Where one record of an upload list stands in the queue, as the member reads it.
struct UploadRecordState {
    enum class Phase { waiting, uploading, retrying, offline, failed, uploaded };

    Phase phase = Phase::waiting;
    int percent = 0;          // uploading
    int retryInSeconds = 0;   // retrying
    QString reason;           // retrying, failed

    QString text() const;
};

}  // namespace tandrel
