#pragma once

#include <memory>

#include "app/modules/main/controllers/upload_tab_controller.h"

namespace tandrel {

// The three file tabs of the main window.
enum class TABS { UPLOAD, CAPTURE, RECORD };

// The controller whose upload list a tab shows.
std::shared_ptr<UploadTabController> tabController(TABS tab);

}  // namespace tandrel
