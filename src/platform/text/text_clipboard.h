#pragma once

#include <QString>

namespace tandrel {

// Puts recognised text on the clipboard as plain text. Offered as UTF-8 under every plain-text
// name, so a reader that asks for the locale's charset still gets every character.
class TextClipboard {
  public:
    // False without a clipboard (no display).
    static bool put(const QString& text);
};

}  // namespace tandrel
