/*
 * Builds the send request as a JSON object with two string arrays.
 */
#include "app/data/model/request/send_message_params.h"

namespace tandrel {

namespace {

Json texts(const QStringList& list) {
    // Starting from an explicit array makes an empty list come out as [] instead of null.
    Json array = Json::array();
    for (const QString& text : list) {
        array.push_back(toStd(text));
    }
    return array;
}

}  // namespace

Json SendMessageParams::toJson() const {
    Json json = Json::object();
    json["messages"] = texts(messages);
    json["conversation_ids"] = texts(conversationIds);
    return json;
}

}  // namespace tandrel
