/*
 * Carries an unread count between JSON and two optionals, with schema() behind both directions.
 * The four feed names are aliases of one struct, so the compiler accepts any of them for another
 * and no overload can tell them apart.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The unread count of one notification feed.
struct CountUnreadResponse {
    std::optional<bool> unread;
    std::optional<qint64> totalUnread;

    static const json_field::Schema<CountUnreadResponse>& schema();
    static CountUnreadResponse fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

using GetCountMentionUnreadResponse = CountUnreadResponse;
using GetCountProjectUnreadResponse = CountUnreadResponse;
using GetCountPriorityUnreadResponse = CountUnreadResponse;
using GetCountAcknowledgeUnreadResponse = CountUnreadResponse;

}  // namespace tandrel
