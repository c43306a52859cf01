#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;
class ChatCipher;

// The conversation list and the encrypted send of one message per file to many
// conversations. Each message must decrypt, through both cipher layers, to a well-formed
// share message; the decrypted messages go into the request log.
class ChatEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

    // The message inside one element of "messages", or the reason it is refused.
    static nlohmann::ordered_json openMessage(const ChatCipher& cipher, const std::string& text);
    // Why a decrypted message is not a well-formed share message; nothing when it is.
    static std::optional<std::string> shapeProblem(const nlohmann::ordered_json& message);

  private:
    void channels(Exchange& exchange);
    void sendMultiple(Exchange& exchange);
};

}  // namespace tandrel::standin
