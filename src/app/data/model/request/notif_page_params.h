/*
 * Describes which page of a notification feed to request; the four aliases name this same type, so
 * a change here reaches each of those requests.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The page of a notification feed to fetch.
struct NotifPageParams {
    // Unset until a caller fills it in, unlike GetWorkspaceParams, which starts at 0.
    std::optional<qint64> page;
    std::optional<qint64> perPage;

    static const json_field::Schema<NotifPageParams>& schema();
    static NotifPageParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

using GetNotifMentionParams = NotifPageParams;
using GetNotifProjectParams = NotifPageParams;
using GetNotifPriorityParams = NotifPageParams;
using GetNotifAcknowledgeParams = NotifPageParams;

}  // namespace tandrel
