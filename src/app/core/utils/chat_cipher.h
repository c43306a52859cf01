#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tandrel {

// The chat's message encryption, shared with every other client of the chat: AES-256-CBC with
// PKCS#7 padding, keyed by the first 32 hex digits of SHA-256 over the shared key text, output
// in standard Base64.
class ChatCipher {
  public:
    // Characters in the shared key text.
    static constexpr int kKeyLength = 18;

    // Throws std::invalid_argument when the key text is not kKeyLength characters long.
    explicit ChatCipher(const QString& keyText);

    // Why a key text cannot serve; empty when it can. Inline: the settings check it before
    // anything else of the program is there.
    static QString keyProblem(const QString& keyText) {
        const qsizetype length = keyText.toUcs4().size();
        if (length == kKeyLength) {
            return {};
        }
        return QStringLiteral("The chat cipher key must be %1 characters long (it has %2)")
            .arg(kKeyLength)
            .arg(length);
    }

    QString encrypt(const QString& plainText) const;

  private:
    QByteArray key_;
};

}  // namespace tandrel
