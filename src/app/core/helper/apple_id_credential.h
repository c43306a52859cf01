#pragma once

#include <QString>
#include <optional>

namespace tandrel {

// What Sign in with Apple hands back. The user identifier is absent when the member has
// already authorised the application before.
struct AppleIdCredential {
    std::optional<QString> userIdentifier;
    std::optional<QString> identityToken;
    std::optional<QString> email;
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

}  // namespace tandrel
