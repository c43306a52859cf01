#pragma once

#include <QString>
#include <stdexcept>

namespace tandrel {

// A failed or cancelled desktop OAuth flow. The message never carries a code or token.
class OAuthException : public std::runtime_error {
  public:
    enum class Kind { launch, cancelled, authorization, malformedRedirect, tokenExchange };

    OAuthException(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind) {}

    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

}  // namespace tandrel
