#pragma once

#include <stdexcept>
#include <string>

#include "app/data/model/response/notif_list_response.h"
#include "app/data/remote/feed_config.h"
#include "platform/storage_box.h"

namespace tandrel {

// A feed's last page as kept in the storage box, rebuilt with the total 1 so it is the last.
class FeedCache {
  public:
    template <class Item>
    static NotifListResponse<Item> page(const FeedConfig& feed) {
        const auto cached = StorageBox::open().read(QString::fromLatin1(feed.cacheKey));
        if (!cached || !cached->is_object()) {
            throw std::invalid_argument(std::string("nothing cached under ") + feed.cacheKey);
        }
        return NotifListResponse<Item>::fromJson(*cached, feed.itemKey, feed.itemsRequired,
                                                 /*total=*/1);
    }
};

}  // namespace tandrel
