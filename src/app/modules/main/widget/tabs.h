#pragma once

#include <memory>

#include "app/data/model/tabs.h"
#include "app/modules/main/controllers/upload_tab_controller.h"

namespace tandrel {

// The controller whose upload list a tab shows.
std::shared_ptr<UploadTabController> tabController(TABS tab);

}  // namespace tandrel
