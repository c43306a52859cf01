#pragma once

#include "app/network/exceptions/app_exception.h"

namespace tandrel {

// A failure reported by the service.
class BaseApiException : public AppException {
  public:
    explicit BaseApiException(QString message, int statusCode = 0)
        : AppException(std::move(message)), statusCode_(statusCode) {}
    QString typeName() const override { return QStringLiteral("BaseApiException"); }
    // The HTTP status of the answer, 0 when it is not known: lets callers tell a passing
    // refusal (5xx, 429) from a final one.
    int statusCode() const { return statusCode_; }

  private:
    int statusCode_;
};

}  // namespace tandrel
