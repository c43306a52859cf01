#pragma once

#include "app/core/base/base_controller.h"

namespace tandrel {

// The signal of a SearchableListController (a template cannot declare signals itself).
class ListControllerSignals : public BaseController {
    Q_OBJECT
  public:
    using BaseController::BaseController;

  signals:
    // The loaded or the shown items changed.
    void listChanged();
};

}  // namespace tandrel
