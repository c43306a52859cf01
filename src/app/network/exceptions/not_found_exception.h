/*
 * Gives a 404 answer its own type under ApiException, so a handler for ApiException catches it
 * too.
 */
#pragma once

#include "app/network/exceptions/api_exception.h"

namespace tandrel {

// The service answered 404.
class NotFoundException : public ApiException {
  public:
    using ApiException::ApiException;
    QString typeName() const override { return QStringLiteral("NotFoundException"); }
};

}  // namespace tandrel
