#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/request/attachments.h"
#include "app/data/model/request/file.h"
#include "app/data/model/request/sender_user.h"

namespace tandrel {

// One shared file as a chat message. The other chat clients read the keys in this order.
struct Message {
    bool isShare = true;
    std::vector<Attachments> attachmentsAttributes;
    QString temptoken;
    QString text;
    QString type;
    std::optional<QString> image;
    std::optional<QString> video;
    SenderUser user;
    std::optional<File> file;  // documents only; the key is left out otherwise

    static const json_field::Schema<Message>& schema();
    static Message fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
