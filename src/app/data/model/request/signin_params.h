#pragma once

#include <QString>

#include "platform/json.h"

namespace tandrel {

// E-mail sign-in: sent as URL query parameters.
struct SigninParams {
    QString email;
    QString password;

    Json toJson() const;
};

}  // namespace tandrel
