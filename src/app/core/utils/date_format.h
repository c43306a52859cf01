#pragma once

#include <QString>
#include <QTimeZone>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace tandrel {

// A date pattern in the Unicode (ICU) notation, in English (month names, AM/PM marker), bound
// to one time zone. Qt's own formats read "a" and "MMM" differently, and ICU's formatter costs
// megabytes of locale data for the handful of fields the program shows, so the pattern is read
// here. Fields: y, M (numbers, "MMM" short and "MMMM" full English names), d, H, h, m, s, a;
// text between single quotes and any other character stand for themselves.
class DateFormat {
  public:
    // `zone` is an IANA time zone id; empty means the machine's zone, an unknown one UTC.
    explicit DateFormat(const QString& pattern, const QString& zone = {});

    // Empty when the pattern could not be read.
    QString format(qint64 msSinceEpoch) const;
    // The instant the whole text names, read strictly (every field in range, nothing left
    // over); nothing when it does not follow the pattern.
    std::optional<qint64> parse(const QString& text) const;

  private:
    struct Token {
        QChar field;  // null for literal text
        int width = 0;
        QString text;
    };

    bool valid_ = false;
    std::vector<Token> tokens_;
    QTimeZone zone_;
};

}  // namespace tandrel
