#pragma once

#include <QString>
#include <QStringList>

namespace tandrel {

enum class LoginProvider { google };

// "LoginProvider.google"
inline QString toString(LoginProvider provider) {
    switch (provider) {
        case LoginProvider::google:
            return QStringLiteral("LoginProvider.google");
    }
    return {};
}

// The scopes the provider's grant asks for, in request order.
inline QStringList scopes(LoginProvider provider) {
    switch (provider) {
        case LoginProvider::google:
            return {QStringLiteral("openid"), QStringLiteral("email")};
    }
    return {};
}

}  // namespace tandrel
