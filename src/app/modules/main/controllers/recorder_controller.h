#pragma once

#include "app/modules/main/controllers/upload_tab_controller.h"

namespace tandrel {

// The "Record\ Videos" tab: its upload list is kept under "RECORD".
class RecorderController : public UploadTabController {
    Q_OBJECT
  public:
    explicit RecorderController(QObject* parent = nullptr);
};

}  // namespace tandrel
