#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tandrel {

// The recognition languages whose data is installed (Debian's tesseract-ocr-<code> packages),
// named by Tesseract's three-letter codes ("eng", "deu", "chi_sim").
class TextLanguages {
  public:
    // The folder that holds the data: TESSDATA_PREFIX when set, else Debian's; empty when
    // none exists.
    static QString dataFolder();
    // Installed languages, sorted; "osd" (script detection only) is left out.
    static QStringList installed();
    // The desktop's language where its data is installed, else English.
    static QString defaultLanguage(const QLocale& locale = QLocale::system());
    // Tesseract's code for a locale's language ("de_CH" -> "deu"); empty when unknown.
    static QString codeFor(const QLocale& locale);
    // The Debian package that brings a language's data.
    static QString packageFor(const QString& code);
    // The language's name for the member ("German"); the code when unknown.
    static QString displayName(const QString& code);
    // Empty when the language's data file is there and sound; else what is wrong, for the
    // member, naming the package that brings it.
    static QString problem(const QString& code);
};

}  // namespace tandrel
