/*
 * Gives a 503 answer its own type beside ApiException, so a handler for ApiException does not
 * catch it.
 */
#pragma once

#include "app/network/exceptions/base_api_exception.h"

namespace tandrel {

// The service answered 503.
class ServiceUnavailableException : public BaseApiException {
  public:
    using BaseApiException::BaseApiException;
    QString typeName() const override { return QStringLiteral("ServiceUnavailableException"); }
};

}  // namespace tandrel
