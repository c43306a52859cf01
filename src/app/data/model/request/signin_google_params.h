#pragma once

#include <QString>

#include "app/data/model/json_field.h"

namespace tandrel {

// Google sign-in with the Google ID token.
struct SigninGoogleParams {
    QString token;

    static const json_field::Schema<SigninGoogleParams>& schema();
    static SigninGoogleParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
