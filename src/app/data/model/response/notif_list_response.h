#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/chat_notif.h"
#include "app/data/model/response/meta.h"
#include "app/data/model/response/notif_project.h"

namespace tandrel {

// One page of a notification feed: the items under the feed's key and the feed's total.
template <class Item>
struct NotifListResponse {
    std::vector<Item> items;
    Meta meta;

    // `itemKey` names the item array; when `required` a body without it is refused, otherwise
    // it reads as an empty page.
    static NotifListResponse fromJson(const Json& json, const char* itemKey, bool required,
                                      qint64 total) {
        json_field::requireObject(json, "NotifListResponse");
        NotifListResponse response;
        response.meta.total = total;
        auto items = json_field::read<std::vector<Item>>(json, itemKey);
        if (!items && required) {
            throw std::invalid_argument(std::string("the page has no \"") + itemKey + "\"");
        }
        if (items) {
            response.items = std::move(*items);
        }
        return response;
    }
};

using GetNotifMentionResponse = NotifListResponse<NotifMention>;
using GetNotifProjectResponse = NotifListResponse<NotifProject>;
using GetNotifPriorityResponse = NotifListResponse<NotifPriority>;
using GetNotifAcknowledgeResponse = NotifListResponse<NotifAcknowledge>;

}  // namespace tandrel
