#pragma once

#include <memory>

#include "app/core/widget/tap_row.h"
#include "app/modules/channel/controllers/channel_controller.h"

namespace tandrel {

class SelectionMark;
class Avatar;

// One conversation of the list: avatar, name and selection mark. Clicking it selects or
// deselects the conversation; the mark follows the controller's selection.
class ItemChat : public TapRow {
    Q_OBJECT
  public:
    ItemChat(ChannelRef channel, std::shared_ptr<ChannelController> controller,
             QWidget* parent = nullptr);

    static QString getChannelName(const Channel& channel);
    Avatar* getAvatar() const { return avatar_; }
    const ChannelRef& channel() const { return channel_; }

  private:
    // The selection mark drawn from the controller's selection.
    void radioButton(ChannelController& controller);
    QWidget* _getDetailsView();

    ChannelRef channel_;
    std::weak_ptr<ChannelController> controller_;
    Avatar* avatar_ = nullptr;
    SelectionMark* mark_ = nullptr;
};

}  // namespace tandrel
