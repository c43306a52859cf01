#include "app/data/model/request/get_profile_params.h"

namespace tandrel {

Json GetProfileParams::toJson() const {
    return Json::object();
}

}  // namespace tandrel
