#include "app/data/model/request/message.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Json Message::toJson() const {
    Json json = Json::object();
    json["is_share"] = isShare;
    json["attachments_attributes"] =
        json_field::Codec<std::vector<Attachments>>::write(attachmentsAttributes);
    json["temptoken"] = toStd(temptoken);
    json["text"] = toStd(text);
    json["type"] = toStd(type);
    json["image"] = image ? Json(toStd(*image)) : Json(nullptr);
    json["video"] = video ? Json(toStd(*video)) : Json(nullptr);
    json["user"] = user.toJson();
    if (file) {
        json["file"] = file->toJson();
    }
    return json;
}

}  // namespace tandrel
