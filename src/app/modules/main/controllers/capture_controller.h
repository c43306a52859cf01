#pragma once

#include "app/modules/main/controllers/upload_tab_controller.h"

namespace tandrel {

// The "Screenshoot" tab: its upload list is kept under "CAPTURE".
class CaptureController : public UploadTabController {
    Q_OBJECT
  public:
    explicit CaptureController(QObject* parent = nullptr);
};

}  // namespace tandrel
