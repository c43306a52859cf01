#pragma once

#include "app/network/exceptions/app_exception.h"

namespace tandrel {

// A failure reported by the service.
class BaseApiException : public AppException {
  public:
    using AppException::AppException;
    QString typeName() const override { return QStringLiteral("BaseApiException"); }
};

}  // namespace tandrel
