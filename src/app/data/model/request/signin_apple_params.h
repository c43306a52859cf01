#pragma once

#include <QString>

#include "app/data/model/json_field.h"

namespace tandrel {

// Apple sign-in with the identity token and the Apple user identifier.
struct SigninAppleParams {
    QString token;
    QString userId;

    static const json_field::Schema<SigninAppleParams>& schema();
    static SigninAppleParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
