/*
 * Stores the message as UTF-8, which message() decodes again.
 */
#include "recorder_error.h"

namespace tandrel {

RecorderError::RecorderError(QString code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(std::move(code)) {}

}  // namespace tandrel
