#pragma once

#include "app/network/exceptions/base_exception.h"

namespace tandrel {

// No connection to the service.
class NetworkException : public BaseException {
  public:
    using BaseException::BaseException;
    QString typeName() const override { return QStringLiteral("NetworkException"); }
};

}  // namespace tandrel
