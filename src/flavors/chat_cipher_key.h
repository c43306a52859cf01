#pragma once

#include <QString>

namespace tandrel {

// The rule for the chat's shared key text: the settings check it before anything else of the
// program is there, and the cipher refuses a key that breaks it.
class ChatCipherKey {
  public:
    // Characters in the shared key text.
    static constexpr int kLength = 18;

    // Why a key text cannot serve; empty when it can.
    static QString problem(const QString& keyText) {
        const qsizetype length = keyText.toUcs4().size();
        if (length == kLength) {
            return {};
        }
        return QStringLiteral("The chat cipher key must be %1 characters long (it has %2)")
            .arg(kLength)
            .arg(length);
    }
};

}  // namespace tandrel
