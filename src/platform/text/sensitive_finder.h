#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/text/text_reading.h"

namespace tandrel {

// Finds what a picture should not show: e-mail addresses, card numbers (Luhn check), IBANs
// (mod-97 check), API keys and tokens (known prefixes, long random-looking words), IP addresses
// and the member's own words. Works on the words a reading gave, so every finding knows the
// rectangles of its words.
class SensitiveFinder {
  public:
    enum class Kind { Email, CardNumber, Iban, Key, IpAddress, OwnWord };

    struct Finding {
        Kind kind = Kind::Email;
        QString text;
        QList<QRect> boxes;  // one per word it spans
    };

    explicit SensitiveFinder(QStringList ownWords = {});

    QList<Finding> find(const TextReading& reading) const;

    // "e-mail address", "card number" ...; plural for counts other than one.
    static QString kindName(Kind kind, int count = 1);
    // "2 e-mail addresses and 1 key".
    static QString summary(const QList<Finding>& findings);

    static bool passesLuhn(const QString& digits);
    static bool passesIbanCheck(const QString& iban);
    // Bits per character of the word's letters.
    static double entropy(const QString& word);

  private:
    void findInLine(const QList<ReadWord>& words, QList<Finding>& found) const;

    QStringList ownWords_;
};

}  // namespace tandrel
