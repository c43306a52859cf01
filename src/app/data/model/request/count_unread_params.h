#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The query of an unread count; the channel is always "all".
struct CountUnreadParams {
    std::optional<QString> channel;

    static const json_field::Schema<CountUnreadParams>& schema();
    static CountUnreadParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

using GetCountMentionUnreadParams = CountUnreadParams;
using GetCountProjectUnreadParams = CountUnreadParams;
using GetCountPriorityUnreadParams = CountUnreadParams;
using GetCountAcknowledgeUnreadParams = CountUnreadParams;

}  // namespace tandrel
