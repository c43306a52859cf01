#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// Google sign-in with the Google ID token.
struct SigninGoogleParams {
    QString token;

    Json toJson() const;
};

}  // namespace tandrel
