/*
 * Puts the state of an upload row into words, choosing by phase and using the percent, seconds or
 * reason where that phase has them.
 */
#include "app/modules/main/controllers/upload_record_state.h"

namespace tandrel {

QString UploadRecordState::text() const {
    switch (phase) {
        case Phase::waiting:
            return QStringLiteral("Waiting");
        case Phase::uploading:
            return QStringLiteral("Uploading %1 %").arg(percent);
        case Phase::retrying:
            // The reason is filled in last, so a "%1" inside it is shown as it is and not replaced
            // by the seconds.
            return reason.isEmpty() ? QStringLiteral("Retrying in %1 s").arg(retryInSeconds)
                                    : QStringLiteral("Retrying in %1 s: %2")
                                          .arg(retryInSeconds)
                                          .arg(reason);
        case Phase::offline:
            return QStringLiteral("Waiting for the network");
        case Phase::failed:
            return QStringLiteral("Failed: %1").arg(reason);
        case Phase::uploaded:
            return QStringLiteral("Uploaded");
    }
    return {};
}

}  // namespace tandrel
