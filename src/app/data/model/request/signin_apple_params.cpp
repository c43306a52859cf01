#include "app/data/model/request/signin_apple_params.h"

namespace tandrel {

Json SigninAppleParams::toJson() const {
    Json json = Json::object();
    json["token"] = toStd(token);
    json["user_id"] = toStd(userId);
    return json;
}

}  // namespace tandrel
