#pragma once

#include <QStringList>

#include "platform/json.h"

namespace tandrel {

// One encrypted text per file and the conversations they all go to.
struct SendMessageParams {
    QStringList messages;
    QStringList conversationIds;

    Json toJson() const;
};

}  // namespace tandrel
