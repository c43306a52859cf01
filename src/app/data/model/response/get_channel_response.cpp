/*
 * Reads the conversation list out of a response body.
 */
#include "app/data/model/response/get_channel_response.h"

#include "app/data/model/json_field.h"

namespace tandrel {

GetChannelResponse GetChannelResponse::fromJson(const Json& json) {
    json_field::requireObject(json, "GetChannelResponse");
    GetChannelResponse response;
    // The read yields an optional; value_or turns a missing list into an empty vector.
    response.data = json_field::read<std::vector<Channel>>(json, "data").value_or(std::vector<Channel>{});
    return response;
}

}  // namespace tandrel
