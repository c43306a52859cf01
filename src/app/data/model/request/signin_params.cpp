#include "app/data/model/request/signin_params.h"

namespace tandrel {

Json SigninParams::toJson() const {
    Json json = Json::object();
    json["email"] = toStd(email);
    json["password"] = toStd(password);
    return json;
}

}  // namespace tandrel
