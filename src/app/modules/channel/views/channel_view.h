#pragma once

#include <memory>

#include "app/core/base/base_view.h"
#include "app/modules/channel/controllers/channel_controller.h"

class QPushButton;

namespace tandrel {

class ChannelList;

// "/channel": the conversation list and a "Send" button that asks for the message text.
class ChannelView : public BaseView {
    Q_OBJECT
  public:
    explicit ChannelView(QWidget* parent = nullptr);

    ChannelList* list() const { return list_; }
    QPushButton* sendButton() const { return send_; }

  private:
    void openAddMessage();

    std::shared_ptr<ChannelController> controller_;
    ChannelList* list_;
    QPushButton* send_;
};

}  // namespace tandrel
