#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandrel::standin {

// The chat's legacy AES message encryption: AES-256-CBC with PKCS#7 padding and a fixed
// initialisation vector, keyed by the first 32 hex digits of SHA-256 of the shared key text,
// Base64 on the wire.
class ChatCipher {
  public:
    explicit ChatCipher(std::string_view keyText);

    std::string encrypt(std::string_view plain) const;
    std::optional<std::string> decrypt(std::string_view base64Text) const;

  private:
    std::string key_;
};

}  // namespace tandrel::standin
