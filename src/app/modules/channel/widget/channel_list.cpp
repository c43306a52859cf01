/*
 * Adapts ChannelController to the generic PagedList by passing it callbacks that build the rows,
 * refresh the page and load the next one. The class adds only its texts and these callbacks.
 */
#include "app/modules/channel/widget/channel_list.h"

#include "app/modules/channel/widget/item_chat.h"

namespace tandrel {

ChannelList::ChannelList(std::shared_ptr<ChannelController> controller, QWidget* parent)
    : PagedList(
          controller.get(),
          [weak = std::weak_ptr<ChannelController>(controller)] {
              std::vector<QWidget*> rows;
              // The callbacks hold the controller weakly, so the list does not keep it alive. Once
              // it is gone, no rows are built and paging does nothing.
              if (auto shared = weak.lock()) {
                  for (const ChannelRef& channel : shared->channelList()) {
                      rows.push_back(new ItemChat(channel, shared));
                  }
              }
              return rows;
          },
          QStringLiteral("No conversations"),
          [weak = std::weak_ptr<ChannelController>(controller)] {
              if (auto shared = weak.lock()) shared->onRefreshPage();
          },
          [weak = std::weak_ptr<ChannelController>(controller)] {
              if (auto shared = weak.lock()) shared->onLoadNextPage();
          },
          parent) {
    setAccessibleName(QStringLiteral("Conversations"));
}

}  // namespace tandrel
