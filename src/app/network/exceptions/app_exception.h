#pragma once

#include "app/network/exceptions/base_exception.h"

namespace tandrel {

// A connect timeout, a cancelled request, or any unexpected error.
class AppException : public BaseException {
  public:
    using BaseException::BaseException;
    QString typeName() const override { return QStringLiteral("AppException"); }
};

}  // namespace tandrel
