#pragma once

#include <memory>

#include "app/core/widget/paged_list.h"
#include "app/modules/channel/controllers/channel_controller.h"

namespace tandrel {

// The shown conversations as ItemChat rows.
class ChannelList : public PagedList {
    Q_OBJECT
  public:
    explicit ChannelList(std::shared_ptr<ChannelController> controller, QWidget* parent = nullptr);
};

}  // namespace tandrel
