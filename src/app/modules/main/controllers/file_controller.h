#pragma once

#include "app/modules/main/controllers/upload_tab_controller.h"

namespace tandrel {

// The "Upload\ File" tab: its upload list is kept under "UPLOAD".
class FileController : public UploadTabController {
    Q_OBJECT
  public:
    explicit FileController(QObject* parent = nullptr);
};

}  // namespace tandrel
