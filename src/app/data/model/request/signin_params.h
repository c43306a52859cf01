#pragma once

#include <QString>

#include "app/data/model/json_field.h"

namespace tandrel {

// E-mail sign-in: sent as URL query parameters.
struct SigninParams {
    QString email;
    QString password;

    static const json_field::Schema<SigninParams>& schema();
    static SigninParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
