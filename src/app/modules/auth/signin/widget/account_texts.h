#pragma once

#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace tandrel {

// The shared pieces of the account screens: logo, title, hint, prompt lines and the terms.
class AccountTexts {
  public:
    static QLabel* logo(int width);
    static QLabel* title(const QString& text);
    static QLabel* hint(const QString& text);
    // "Prompt " followed by a link.
    static QWidget* promptLine(const QString& prompt, const QString& link,
                               std::function<void()> onLink);
    // "Term of Services" and "Privacy Policy", plain text.
    static QWidget* termsLine();
};

}  // namespace tandrel
