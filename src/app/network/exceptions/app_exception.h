#pragma once

#include "app/network/exceptions/base_exception.h"

namespace tandrel {

// A connect timeout, a cancelled request, or any unexpected error.
class AppException : public BaseException {
  public:
    explicit AppException(QString message, bool transient = false)
        : BaseException(std::move(message)), transient_(transient) {}
    QString typeName() const override { return QStringLiteral("AppException"); }
    // Whether trying the same request again later may succeed (a connect timeout).
    bool isTransient() const { return transient_; }

  private:
    bool transient_;
};

}  // namespace tandrel
