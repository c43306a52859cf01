/*
 * Wraps the OpenSSL hash, random and key derivation calls and adds hex and Base64 conversions.
 * Digests and random bytes are returned as raw binary in a std::string, so callers encode them
 * before using them as text. Text that cannot be decoded gives an empty optional, while checked
 * OpenSSL failures throw std::runtime_error.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace tandrel::standin {

namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Reverses kBase64Alphabet. The padding sign gives -1 as well, so base64Decode handles it before
// calling this.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

std::string Crypto::sha256(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    // The length is passed because the digest may contain zero bytes.
    return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

std::string Crypto::hmacSha256(std::string_view key, std::string_view data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &length)) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return std::string(reinterpret_cast<char*>(mac), length);
}

std::string Crypto::hex(std::string_view raw) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(raw.size() * 2);
    // The unsigned type matters: a negative char would give a negative index after the shift.
    for (unsigned char c : raw) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0x0f]);
    }
    return out;
}

std::string Crypto::base64(std::string_view raw) {
    std::string out;
    // Every started group of three bytes takes four characters, so 4 bytes need (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((raw.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < raw.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(raw[i]) << 16) |
                     (static_cast<unsigned char>(raw[i + 1]) << 8) |
                     static_cast<unsigned char>(raw[i + 2]);
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(kBase64Alphabet[(v >> 6) & 63]);
        out.push_back(kBase64Alphabet[v & 63]);
    }
    // One or two bytes are left over. "M" (77) gives the values 19 and 16, so "TQ" plus two
    // padding signs, and "Ma" gives "TWE=".
    if (i < raw.size()) {
        unsigned v = static_cast<unsigned char>(raw[i]) << 16;
        bool two = i + 1 < raw.size();
        if (two)
            v |= static_cast<unsigned char>(raw[i + 1]) << 8;
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(two ? kBase64Alphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Strict decoder: line breaks, spaces and missing padding are all refused. An empty text decodes
// to an empty result.
std::optional<std::string> Crypto::base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only in the last group, and only at its end.
                if (i + 4 != text.size() || k < 2)
                    return std::nullopt;
                ++padding;
                v[k] = 0;
                continue;
            }
            // A normal character after "=" in the same group, as in "AB=C", is refused.
            if (padding > 0)
                return std::nullopt;
            v[k] = base64Value(c);
            if (v[k] < 0)
                return std::nullopt;
        }
        // Four 6-bit values make 24 bits. For "TQ==" they are 19, 16, 0 and 0, the top byte is 77
        // ("M"), and the two padding signs suppress the other two bytes.
        unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<char>((bits >> 16) & 0xff));
        if (padding < 2)
            out.push_back(static_cast<char>((bits >> 8) & 0xff));
        if (padding < 1)
            out.push_back(static_cast<char>(bits & 0xff));
    }
    return out;
}

std::string Crypto::base64Url(std::string_view raw) {
    std::string out = base64(raw);
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) {
        if (c == '+')
            c = '-';
        if (c == '/')
            c = '_';
    }
    return out;
}

// Expects the form base64Url writes, without padding, and converts it to standard Base64 for
// base64Decode. Characters that exist only in the standard form are refused, so the two alphabets
// cannot be mixed.
std::optional<std::string> Crypto::base64UrlDecode(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        } else if (c == '+' || c == '/' || c == '=') {
            return std::nullopt;
        }
    }
    // One leftover character carries only 6 bits, too few for a byte. Two or three leftovers are
    // filled up with "=".
    if (standard.size() % 4 == 1)
        return std::nullopt;
    while (standard.size() % 4 != 0) standard.push_back('=');
    return base64Decode(standard);
}

std::string Crypto::randomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("random source failed");
    }
    return out;
}

// The result is twice as long as the byte count.
std::string Crypto::randomHex(std::size_t byteCount) {
    return hex(randomBytes(byteCount));
}

bool Crypto::constantTimeEquals(std::string_view a, std::string_view b) {
    // Unequal lengths return at once, so only the contents are compared in constant time.
    // CRYPTO_memcmp does not stop at the first difference.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Gives 32 raw bytes after 20000 rounds. The same password and salt must give the same result
// here, so stored digests match only while the rounds, hash and length stay unchanged.
std::string Crypto::pbkdf2(std::string_view password, std::string_view salt) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), 20000, EVP_sha256(), sizeof out,
                          out) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

}  // namespace tandrel::standin
