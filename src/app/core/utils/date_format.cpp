/*
 * Reads a date pattern once into a list of tokens, then walks that list in either direction: to
 * write an instant as text, or to read text back into an instant. A token with a null field is
 * literal text; the others carry a field letter and how often it was repeated. The constructor
 * sets valid_ only after the whole pattern is read, so one it gives up on leaves an object whose
 * format returns an empty text and whose parse returns nothing.
 */
#include "app/core/utils/date_format.h"

#include <QDateTime>

#include <array>

namespace tandrel {

namespace {

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                 "May",     "June",     "July",      "August",
                                                 "September", "October", "November", "December"};

// Case matters here: M is the month and m the minute, H the 24-hour and h the 12-hour field.
bool isField(QChar letter) { return QStringLiteral("yMdHhmsa").contains(letter); }

// Fills with zeros on the left and never cuts: 7 at width 2 gives "07", 2024 at width 1 stays
// "2024".
QString padded(qint64 value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The month must be 1 to 12, as it indexes the table unchecked. Width 3 takes the first three
// letters, any other width the full name.
QString monthName(int month, int width) {
    const QString name = QString::fromLatin1(kMonths[month - 1]);
    return width == 3 ? name.left(3) : name;
}

// Reads up to `maxDigits` digits at `position`; at least one.
std::optional<int> readNumber(const QString& text, qsizetype& position, int maxDigits) {
    int value = 0;
    int digits = 0;
    // Stopping at maxDigits lets fields stand side by side: with a limit of 2, "0930" yields 9 and
    // leaves the position on "30".
    while (position < text.size() && digits < maxDigits && text.at(position).isDigit()) {
        value = value * 10 + text.at(position).digitValue();
        ++position;
        ++digits;
    }
    return digits > 0 ? std::optional<int>(value) : std::nullopt;
}

// Moves the position only on a match, so a caller can try one word after another at the same
// place.
bool readWord(const QString& text, qsizetype& position, const QString& word) {
    if (text.mid(position, word.size()).compare(word, Qt::CaseInsensitive) != 0) {
        return false;
    }
    position += word.size();
    return true;
}

}  // namespace

DateFormat::DateFormat(const QString& pattern, const QString& zone)
    : zone_(zone.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(zone.toUtf8())) {
    // An unknown zone id gives an invalid QTimeZone, and no valid date could be built with it.
    if (!zone_.isValid()) {
        zone_ = QTimeZone::utc();
    }
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // '' is a quote; 'text' is text, with '' inside it a quote.
            QString text;
            qsizetype j = i + 1;
            if (j < pattern.size() && pattern.at(j) == QLatin1Char('\'')) {
                tokens_.push_back({QChar(), 0, QStringLiteral("'")});
                i = j + 1;
                continue;
            }
            // Collects up to the closing quote, taking a doubled quote as one: 'o''clock' becomes
            // the single literal o'clock. On leaving, j is on the closing quote, or at the
            // pattern's end if there was none.
            for (; j < pattern.size(); ++j) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                text += pattern.at(j);
            }
            if (j >= pattern.size()) {
                return;  // unterminated quote
            }
            tokens_.push_back({QChar(), 0, text});
            i = j + 1;
        } else if (c.isLetter() && c.unicode() < 128) {
            // Only ASCII letters are reserved for fields; a letter such as "é" falls to the last
            // branch and stands for itself.
            if (!isField(c)) {
                return;  // a field this reader does not know
            }
            qsizetype j = i;
            // A run of the same letter is one token, so "yyyy" is a year of width 4, not four
            // years.
            while (j < pattern.size() && pattern.at(j) == c) {
                ++j;
            }
            const int width = int(j - i);
            if (c == QLatin1Char('M') && width > 4) {
                return;
            }
            tokens_.push_back({c, width, {}});
            i = j;
        } else {
            tokens_.push_back({QChar(), 0, QString(c)});
            ++i;
        }
    }
    valid_ = true;
}

QString DateFormat::format(qint64 msSinceEpoch) const {
    if (!valid_) {
        return {};
    }
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, zone_);
    if (!moment.isValid()) {
        return {};
    }
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    for (const Token& token : tokens_) {
        switch (token.field.unicode()) {
            case 0:
                out += token.text;
                break;
            case 'y':
                // Exactly two letters shorten the year, 2024 to "24"; any other width writes it in
                // full, padded if need be.
                out += token.width == 2 ? padded(date.year() % 100, 2)
                                        : padded(date.year(), token.width);
                break;
            case 'M':
                out += token.width >= 3 ? monthName(date.month(), token.width)
                                        : padded(date.month(), token.width);
                break;
            case 'd':
                out += padded(date.day(), token.width);
                break;
            case 'H':
                out += padded(time.hour(), token.width);
                break;
            case 'h':
                // The 12-hour clock has no 0: hours 0 and 12 both show as 12, and 13 shows as 1.
                out += padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, token.width);
                break;
            case 'm':
                out += padded(time.minute(), token.width);
                break;
            case 's':
                out += padded(time.second(), token.width);
                break;
            case 'a':
                out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                break;
        }
    }
    return out;
}

std::optional<qint64> DateFormat::parse(const QString& text) const {
    if (!valid_ || text.isEmpty()) {
        return std::nullopt;
    }
    // -1 marks a date or hour field the text has not given, so that a default can be told from a
    // number read. Minute and second need no mark, as their default is 0.
    int year = -1;
    int month = -1;
    int day = -1;
    int hour24 = -1;
    int hour12 = -1;
    int minute = 0;
    int second = 0;
    std::optional<bool> afternoon;
    qsizetype at = 0;
    for (const Token& token : tokens_) {
        int* field = nullptr;
        switch (token.field.unicode()) {
            case 0:
                if (!text.mid(at).startsWith(token.text)) {
                    return std::nullopt;
                }
                at += token.text.size();
                continue;
            case 'M':
                if (token.width >= 3) {
                    // Tries the names from January on and stops at the first match, ignoring case:
                    // with "MMM", "jun" gives 6.
                    for (int m = 1; m <= 12 && month < 0; ++m) {
                        if (readWord(text, at, monthName(m, token.width))) {
                            month = m;
                        }
                    }
                    if (month < 0) {
                        return std::nullopt;
                    }
                    continue;
                }
                field = &month;
                break;
            case 'a':
                if (readWord(text, at, QStringLiteral("AM"))) {
                    afternoon = false;
                } else if (readWord(text, at, QStringLiteral("PM"))) {
                    afternoon = true;
                } else {
                    return std::nullopt;
                }
                continue;
            case 'y':
                field = &year;
                break;
            case 'd':
                field = &day;
                break;
            case 'H':
                field = &hour24;
                break;
            case 'h':
                field = &hour12;
                break;
            case 'm':
                field = &minute;
                break;
            case 's':
                field = &second;
                break;
        }
        // The limits split unseparated digits: "yyyyMMdd" reads "20240305" as 2024, 3 and 5.
        // Single-letter fields take two digits as well, so "d" reads both "5" and "15".
        const int maxDigits = token.field == QLatin1Char('y') ? std::max(token.width, 4) : 2;
        const std::optional<int> number = readNumber(text, at, maxDigits);
        if (!number || field == nullptr) {
            return std::nullopt;
        }
        *field = *number;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    int hour = hour24 >= 0 ? hour24 : 0;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and
        // 3 PM is 15. Without a marker the hour counts as morning. This replaces an hour read
        // through H.
        hour = hour12 % 12 + (afternoon.value_or(false) ? 12 : 0);
    }
    // Parts the pattern leaves out come from 1 January 1970, so "HH:mm" gives a time on that day
    // in the bound zone. QDate also rejects days such as 30 February.
    const QDate date(year < 0 ? 1970 : year, month < 0 ? 1 : month, day < 0 ? 1 : day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const QDateTime moment(date, QTime(hour, minute, second), zone_);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment.toMSecsSinceEpoch();
}

}  // namespace tandrel
