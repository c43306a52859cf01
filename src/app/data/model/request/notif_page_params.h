#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The page of a notification feed to fetch.
struct NotifPageParams {
    std::optional<qint64> page;     // "page"
    std::optional<qint64> perPage;  // "per_page"

    static NotifPageParams fromJson(const Json& json);
    Json toJson() const;
};

using GetNotifMentionParams = NotifPageParams;
using GetNotifProjectParams = NotifPageParams;
using GetNotifPriorityParams = NotifPageParams;
using GetNotifAcknowledgeParams = NotifPageParams;

}  // namespace tandrel
