#pragma once

#include "app/core/base/base_controller.h"

namespace tandrel {

// The observable part shared by the feed controllers (templates cannot declare signals).
class NotifFeedSignals : public BaseController {
    Q_OBJECT
  public:
    using BaseController::BaseController;

  signals:
    // The loaded items changed.
    void listChanged();
};

}  // namespace tandrel
