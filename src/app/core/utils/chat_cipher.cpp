/*
 * Turns a chat message into Base64 ciphertext in two stages. The constructor checks the key text
 * and derives the key once; encrypt then builds a fresh cipher context per call and only reads
 * key_. Failures come out as exceptions, never as an empty or partial text.
 */
#include "app/core/utils/chat_cipher.h"

#include "libload/crypto_api.h"

#include <QCryptographicHash>
#include <memory>
#include <stdexcept>

namespace tandrel {

namespace {

// Fixed by the chat's other clients and never sent: every peer decrypts with this very vector,
// so it cannot be made random without breaking the chat.
constexpr unsigned char kInitialisationVector[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                     '8', '9', '0', '1', '2', '3', '4', '5'};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

ChatCipher::ChatCipher(const QString& keyText) {
    const QString problem = keyProblem(keyText);
    if (!problem.isEmpty()) {
        throw std::invalid_argument(problem.toStdString());
    }
    // The cipher key is the 32 hex characters themselves as ASCII bytes, not the 16 bytes they
    // spell, which gives exactly the 256 bits AES-256 reads.
    key_ = QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
}

QString ChatCipher::encrypt(const QString& plainText) const {
    const QByteArray plain = plainText.toUtf8();
    const CryptoApi& ssl = crypto();
    CipherContext context(ssl.EVP_CIPHER_CTX_new(), ssl.EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so the output can outgrow the input by one block: 16 plain bytes
    // become 32.
    QByteArray output(plain.size() + EVP_MAX_BLOCK_LENGTH, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int last = 0;
    if (!context ||
        ssl.EVP_EncryptInit_ex(context.get(), ssl.EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key_.constData()),
                           kInitialisationVector) != 1 ||
        ssl.EVP_EncryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          int(plain.size())) != 1 ||
        ssl.EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1) {
        throw std::runtime_error("chat encryption failed");
    }
    // Cuts the spare room off before encoding. For 5 plain bytes the update writes 0 and the final
    // step 16, so 16 bytes remain.
    output.resize(written + last);
    return QString::fromLatin1(output.toBase64());
}

}  // namespace tandrel
