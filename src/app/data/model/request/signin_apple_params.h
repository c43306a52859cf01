#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// Apple sign-in with the identity token and the Apple user identifier.
struct SigninAppleParams {
    QString token;
    QString userId;

    Json toJson() const;
};

}  // namespace tandrel
