#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "flavors/chat_cipher_key.h"

namespace tandrel {

// The chat's message encryption, shared with every other client of the chat: AES-256-CBC with
// PKCS#7 padding, keyed by the first 32 hex digits of SHA-256 over the shared key text, output
// in standard Base64.
class ChatCipher {
  public:
    static constexpr int kKeyLength = ChatCipherKey::kLength;

    // Throws std::invalid_argument when the key text is not kKeyLength characters long.
    explicit ChatCipher(const QString& keyText);

    // Why a key text cannot serve; empty when it can.
    static QString keyProblem(const QString& keyText) { return ChatCipherKey::problem(keyText); }

    QString encrypt(const QString& plainText) const;

  private:
    QByteArray key_;
};

}  // namespace tandrel
