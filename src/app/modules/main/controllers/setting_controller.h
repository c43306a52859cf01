#pragma once

#include "app/core/base/base_controller.h"

namespace tandrel {

// The settings route's own controller: the base behaviour only (the screen uses MainController).
class SettingController : public BaseController {
    Q_OBJECT
  public:
    SettingController() = default;
};

}  // namespace tandrel
