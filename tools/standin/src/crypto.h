#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tandrel::standin {

// Digest, MAC, encoding and randomness primitives over OpenSSL. Binary data travels as
// std::string holding raw bytes.
class Crypto {
  public:
    static std::string sha256(std::string_view data);
    static std::string hmacSha256(std::string_view key, std::string_view data);
    static std::string hex(std::string_view raw);
    static std::string base64(std::string_view raw);
    static std::optional<std::string> base64Decode(std::string_view text);
    static std::string base64Url(std::string_view raw);
    static std::optional<std::string> base64UrlDecode(std::string_view text);
    static std::string randomBytes(std::size_t count);
    static std::string randomHex(std::size_t byteCount);
    static bool constantTimeEquals(std::string_view a, std::string_view b);
    static std::string pbkdf2(std::string_view password, std::string_view salt);
};

}  // namespace tandrel::standin
