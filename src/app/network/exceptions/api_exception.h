#pragma once

#include "app/network/exceptions/base_api_exception.h"

namespace tandrel {

// The service answered a failure status other than 404 and 503.
class ApiException : public BaseApiException {
  public:
    using BaseApiException::BaseApiException;
    QString typeName() const override { return QStringLiteral("ApiException"); }
};

}  // namespace tandrel
