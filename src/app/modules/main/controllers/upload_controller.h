#pragma once

#include "app/core/base/base_controller.h"

namespace tandrel {

// Registered with the main screen; it carries only the controller base.
class UploadController : public BaseController {
    Q_OBJECT
  public:
    using BaseController::BaseController;
};

}  // namespace tandrel
