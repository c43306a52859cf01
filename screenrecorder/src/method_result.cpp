/*
 * Builds a MethodResult from either a value or a MethodError and reads it back; asking for the one
 * it does not hold gives a default-constructed object instead of an exception.
 */
#include "screenrecorder/method_result.h"

namespace tandrel {

MethodResult MethodResult::success(QVariant value) {
    return MethodResult(std::move(value));
}

MethodResult MethodResult::failure(QString code, QString message, QVariant details) {
    return MethodResult(MethodError{std::move(code), std::move(message), std::move(details)});
}

QVariant MethodResult::value() const {
    if (const auto* value = std::get_if<QVariant>(&data_)) {
        return *value;
    }
    return {};
}

MethodError MethodResult::error() const {
    if (const auto* error = std::get_if<MethodError>(&data_)) {
        return *error;
    }
    return {};
}

}  // namespace tandrel
