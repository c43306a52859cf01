/*
 * Encrypts and decrypts short texts with OpenSSL, with Base64 around the binary result. Both
 * directions go through run, which throws when the cipher cannot be set up but returns nothing
 * when the input itself does not fit.
 */
#include "chat_cipher.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "crypto.h"

namespace tandrel::standin {

namespace {

// CBC takes 16 bytes, one AES block; the literal's closing NUL is not used. Both ends must use the
// same value.
constexpr unsigned char kInitialisationVector[] = "0123456789012345";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key must hold 32 bytes, because OpenSSL reads that many without being told the length.
std::optional<std::string> run(const std::string& key, std::string_view input, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.data()),
                                      kInitialisationVector, encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cipher set-up failed");
    }
    // Padding can make the output longer than the input: 16 plain bytes encrypt to 32. The spare
    // block leaves room for that, and the final resize cuts the text to what was written.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

}  // namespace

// The hex digits themselves serve as the 32 key bytes; they are not turned back into binary.
ChatCipher::ChatCipher(std::string_view keyText)
    : key_(Crypto::hex(Crypto::sha256(keyText)).substr(0, 32)) {}

std::string ChatCipher::encrypt(std::string_view plain) const {
    return Crypto::base64(*run(key_, plain, true));
}

std::optional<std::string> ChatCipher::decrypt(std::string_view base64Text) const {
    std::optional<std::string> cipherText = Crypto::base64Decode(base64Text);
    // Padded cipher text is at least one block and a whole number of blocks. A wrong key usually
    // fails later on the padding but can pass by chance, so callers should still check the plain
    // text.
    if (!cipherText || cipherText->empty() || cipherText->size() % 16 != 0)
        return std::nullopt;
    return run(key_, *cipherText, false);
}

}  // namespace tandrel::standin
