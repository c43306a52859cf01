#include "app/data/model/request/signin_google_params.h"

namespace tandrel {

Json SigninGoogleParams::toJson() const {
    Json json = Json::object();
    json["token"] = toStd(token);
    return json;
}

}  // namespace tandrel
