/*
 * Searches a text reading line by line for things to hide. find() gathers the words of a line, and
 * findInLine() joins them into one string so that a match can run over several words. Candidates
 * from the patterns are narrowed by checksums or address parsing, then offered to a claim step
 * that refuses any overlap with an earlier match. The order of the searches is therefore their
 * priority: known key shapes come first and the guess at random words last. What remains is sorted
 * by position and mapped back to the boxes of the words it touches.
 */
#include "platform/text/sensitive_finder.h"

#include <QHash>
#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tandrel {

namespace {

// One line of words joined by single spaces, and where each word sits in it.
struct Line {
    QString text;
    QList<int> starts;
    QList<const ReadWord*> words;
};

struct Match {
    SensitiveFinder::Kind kind;
    qsizetype start;
    qsizetype end;
};

// Recognition sometimes reads a gap after a prefix's "_" or "-": one space is let through.
const QRegularExpression& keyPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        "(?<![A-Za-z0-9_])(?:gh[pousr]_ ?[A-Za-z0-9]{20,}|github_pat_ ?[A-Za-z0-9_]{20,}"
        "|xox[abposr]- ?[A-Za-z0-9-]{10,}|(?:AKIA|ASIA)[A-Z0-9]{16}"
        "|[rs]k_(?:live|test)_ ?[A-Za-z0-9]{10,}|pk_live_ ?[A-Za-z0-9]{10,}|AIza[A-Za-z0-9_-]{30,}"
        "|glpat- ?[A-Za-z0-9_-]{20,}|sk- ?[A-Za-z0-9_-]{20,}|npm_ ?[A-Za-z0-9]{30,}"
        "|eyJ[A-Za-z0-9_-]{10,}\\.[A-Za-z0-9_-]{10,}\\.[A-Za-z0-9_-]{10,})"));
    return pattern;
}

const QRegularExpression& emailPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        "[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}"));
    return pattern;
}

// Digits in groups apart by one space or dash: a card number is 13 to 19 digits of them.
const QRegularExpression& digitRunPattern() {
    static const QRegularExpression pattern(QStringLiteral("(?<![\\d])\\d+(?:[ -]\\d+)*"));
    return pattern;
}

// A country, two check digits, then groups; the groups after the first may be apart.
const QRegularExpression& ibanPattern() {
    // Deliberately greedy: it may take in capitals or numbers that follow the IBAN, and
    // longestPassingSpan() drops those groups again from the end.
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9])[A-Z]{2}\\d{2}[A-Z0-9]*(?: [A-Z0-9]{1,4})*"));
    return pattern;
}

const QRegularExpression& ipv4Pattern() {
    // A full stop after the address is allowed, but a further ".digit" is not, so 1.2.3.4.5 gives
    // no match. The range of the four numbers is tested by the caller.
    static const QRegularExpression pattern(
        QStringLiteral("(?<![\\d.])(?:\\d{1,3}\\.){3}\\d{1,3}(?![\\d]|\\.\\d)"));
    return pattern;
}

const QRegularExpression& ipv6Pattern() {
    // A loose shape that also fits a time such as 12:30:45; QHostAddress makes the decision in
    // findInLine().
    static const QRegularExpression pattern(QStringLiteral(
        "(?<![0-9A-Fa-f:])(?:[0-9A-Fa-f]{0,4}:){2,7}[0-9A-Fa-f]{0,4}(?![0-9A-Fa-f:])"));
    return pattern;
}

// The groups of a run (digits or letters apart by one separator) with their offsets; the
// longest span of whole groups that passes `check` wins.
template <typename Check>
std::pair<qsizetype, qsizetype> longestPassingSpan(const QString& run, qsizetype offset,
                                                  bool fromFirstOnly, Check check) {
    // Groups are half-open ranges within the run; the offset is added to the winner alone. For
    // "1234 4111 1111 1111 1111" under the Luhn check, the whole run has 20 digits and fails, as
    // do the shorter spans from the first group. Starting at the second group, the 16 digits pass,
    // giving offset + 5 to offset + 24.
    QList<std::pair<qsizetype, qsizetype>> groups;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= run.size(); ++i) {
        if (i == run.size() || run.at(i) == QLatin1Char(' ') || run.at(i) == QLatin1Char('-')) {
            if (i > start) {
                groups.append({start, i});
            }
            start = i + 1;
        }
    }
    // Counts as length 0, so any passing span beats it. It is returned as it stands when nothing
    // passes, and the claim step ignores a negative start.
    std::pair<qsizetype, qsizetype> best{-1, -1};
    for (qsizetype first = 0; first < groups.size(); ++first) {
        // An IBAN has to begin with its country, so later groups are no possible start for it.
        if (fromFirstOnly && first > 0) {
            break;
        }
        for (qsizetype last = groups.size() - 1; last >= first; --last) {
            const qsizetype from = groups.at(first).first;
            const qsizetype to = groups.at(last).second;
            // Spans shrink as the last group moves back, so none after this one can beat the best.
            // On equal length the earlier span is kept.
            if (to - from <= best.second - best.first) {
                break;
            }
            QString joined = run.mid(from, to - from);
            joined.remove(QLatin1Char(' '));
            joined.remove(QLatin1Char('-'));
            if (check(joined)) {
                best = {offset + from, offset + to};
                break;
            }
        }
    }
    return best;
}

// Random text switches often between lower case, upper case and digits; names and words
// written in camel case seldom do.
bool looksRandom(const QString& word) {
    if (word.size() < 20) {
        return false;
    }
    bool digit = false;
    bool letter = false;
    int switches = 0;
    // The signs and letters without case share class 3, so moving between them and the other
    // classes counts as a switch too.
    auto classOf = [](QChar c) { return c.isDigit() ? 0 : c.isUpper() ? 1 : c.isLower() ? 2 : 3; };
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (!c.isLetterOrNumber() && !QStringLiteral("+/_=-").contains(c)) {
            return false;
        }
        digit = digit || c.isDigit();
        letter = letter || c.isLetter();
        if (i > 0 && classOf(c) != classOf(word.at(i - 1))) {
            ++switches;
        }
    }
    // At least one switch for every four characters: a word of 20 needs 5. The entropy limit of
    // 3.5 bits equals about 11 different characters used equally often, which sorts out short
    // patterns repeated over and over.
    return digit && letter && switches * 4 >= word.size() &&
           SensitiveFinder::entropy(word) >= 3.5;
}

}  // namespace

SensitiveFinder::SensitiveFinder(QStringList ownWords) {
    for (const QString& word : ownWords) {
        // Blank entries are dropped and the rest trimmed, since a leading space would keep an
        // entry from matching the first word of a line.
        if (!word.trimmed().isEmpty()) {
            ownWords_ << word.trimmed();
        }
    }
}

bool SensitiveFinder::passesLuhn(const QString& digits) {
    if (digits.size() < 13 || digits.size() > 19) {
        return false;
    }
    int sum = 0;
    bool twice = false;
    // Goes from the right, as the last digit is the one that is never doubled whatever the length.
    // A doubled digit above 9 loses 9, which equals adding its two digits: 8 gives 16, then 7.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (!digits.at(i).isDigit()) {
            return false;
        }
        int d = digits.at(i).digitValue();
        if (twice) {
            d *= 2;
            d -= d > 9 ? 9 : 0;
        }
        sum += d;
        twice = !twice;
    }
    // All zeros passes the sum but is no number anyone was given.
    return sum % 10 == 0 && digits.count(QLatin1Char('0')) != digits.size();
}

bool SensitiveFinder::passesIbanCheck(const QString& iban) {
    // Allows 15 to 34 characters and no others than A-Z and 0-9; the letter arithmetic below
    // relies on this. Spaces must have been removed by the caller.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}\\d{2}[A-Z0-9]{11,30}$"));
    if (!shape.match(iban).hasMatch()) {
        return false;
    }
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (const QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // Takes the remainder at each step, so the long number is never built and an int is
        // enough. Letters stand for 10 to 35 and shift by two digits: with remainder 5, "G" (16)
        // gives 516 % 97 = 31.
        remainder = (remainder * (value >= 10 ? 100 : 10) + value) % 97;
    }
    return remainder == 1;
}

double SensitiveFinder::entropy(const QString& word) {
    QHash<QChar, int> counts;
    for (const QChar c : word) {
        ++counts[c];
    }
    // Sums -p * log2(p) over the distinct characters: "aaaa" gives 0 and "abcd" gives 2. An empty
    // word never enters the loop and gives 0.
    double bits = 0.0;
    for (const int count : std::as_const(counts)) {
        const double p = static_cast<double>(count) / word.size();
        bits -= p * std::log2(p);
    }
    return bits;
}

void SensitiveFinder::findInLine(const QList<ReadWord>& words, QList<Finding>& found) const {
    Line line;
    for (const ReadWord& word : words) {
        if (!line.text.isEmpty()) {
            line.text += QLatin1Char(' ');
        }
        // Taken after the space is added, so it points at the word's first character: "card 4111"
        // has starts 0 and 5.
        line.starts << static_cast<int>(line.text.size());
        // Points into the caller's list, which has to stay unchanged until the boxes are collected
        // below.
        line.words << &word;
        line.text += word.text;
    }
    QList<Match> matches;
    // The first claim on a stretch of text wins. Ends are exclusive, so two matches may touch
    // without overlapping.
    auto claim = [&matches](Kind kind, qsizetype start, qsizetype end) {
        if (start < 0 || end <= start) {
            return;
        }
        for (const Match& taken : std::as_const(matches)) {
            if (start < taken.end && taken.start < end) {
                return;
            }
        }
        matches.append({kind, start, end});
    };
    auto each = [&line](const QRegularExpression& pattern, auto&& onMatch) {
        auto it = pattern.globalMatch(line.text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            onMatch(m);
        }
    };
    each(keyPattern(), [&](const auto& m) { claim(Kind::Key, m.capturedStart(), m.capturedEnd()); });
    each(emailPattern(),
         [&](const auto& m) { claim(Kind::Email, m.capturedStart(), m.capturedEnd()); });
    each(ibanPattern(), [&](const auto& m) {
        const auto span = longestPassingSpan(m.captured(), m.capturedStart(), true,
                                             &SensitiveFinder::passesIbanCheck);
        claim(Kind::Iban, span.first, span.second);
    });
    each(digitRunPattern(), [&](const auto& m) {
        const auto span = longestPassingSpan(m.captured(), m.capturedStart(), false,
                                             &SensitiveFinder::passesLuhn);
        claim(Kind::CardNumber, span.first, span.second);
    });
    each(ipv4Pattern(), [&](const auto& m) {
        const QStringList parts = m.captured().split(QLatin1Char('.'));
        for (const QString& part : parts) {
            if (part.toInt() > 255) {
                return;
            }
        }
        claim(Kind::IpAddress, m.capturedStart(), m.capturedEnd());
    });
    each(ipv6Pattern(), [&](const auto& m) {
        const QHostAddress address(m.captured());
        // The minimum length leaves out very short forms such as "::1", even though they parse as
        // addresses.
        if (address.protocol() == QAbstractSocket::IPv6Protocol && m.capturedLength() >= 6) {
            claim(Kind::IpAddress, m.capturedStart(), m.capturedEnd());
        }
    });
    for (const QString& own : ownWords_) {
        // Escaped, so an entry is taken literally, dots and brackets included. The look-arounds
        // demand whole words: "Ann" does not match in "Annex". An entry of two words can match
        // across the joining space.
        const QRegularExpression pattern(
            QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(own)),
            QRegularExpression::CaseInsensitiveOption);
        each(pattern,
             [&](const auto& m) { claim(Kind::OwnWord, m.capturedStart(), m.capturedEnd()); });
    }
    // Long random words, also after "token=" or "Bearer:".
    static const QRegularExpression kPieces(QStringLiteral("[^\\s=:\"',;()<>\\[\\]{}]+"));
    each(kPieces, [&](const auto& m) {
        QString piece = m.captured();
        // A full stop that ends the sentence would otherwise count as part of the word, and
        // looksRandom() refuses any word holding one.
        while (piece.endsWith(QLatin1Char('.'))) {
            piece.chop(1);
        }
        if (looksRandom(piece)) {
            claim(Kind::Key, m.capturedStart(), m.capturedStart() + piece.size());
        }
    });

    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.start < b.start; });
    for (const Match& match : std::as_const(matches)) {
        Finding finding;
        finding.kind = match.kind;
        finding.text = line.text.mid(match.start, match.end - match.start);
        // A word is boxed whole even if the match covers just part of it: for "token=" followed by
        // a key in the same word, the box includes "token=".
        for (qsizetype i = 0; i < line.words.size(); ++i) {
            const qsizetype start = line.starts.at(i);
            const qsizetype end = start + line.words.at(i)->text.size();
            if (start < match.end && match.start < end) {
                finding.boxes << line.words.at(i)->box;
            }
        }
        found << finding;
    }
}

QList<SensitiveFinder::Finding> SensitiveFinder::find(const TextReading& reading) const {
    QList<Finding> found;
    QList<ReadWord> line;
    for (const ReadWord& word : reading.words) {
        // Relies on the words of a line standing next to each other in the reading. Nothing is
        // matched across a line change, so a card number broken over two lines is not put
        // together.
        if (!line.isEmpty() && line.last().line != word.line) {
            findInLine(line, found);
            line.clear();
        }
        line << word;
    }
    if (!line.isEmpty()) {
        findInLine(line, found);
    }
    return found;
}

QString SensitiveFinder::kindName(Kind kind, int count) {
    const bool one = count == 1;
    switch (kind) {
        case Kind::Email:
            return one ? QStringLiteral("e-mail address") : QStringLiteral("e-mail addresses");
        case Kind::CardNumber:
            return one ? QStringLiteral("card number") : QStringLiteral("card numbers");
        case Kind::Iban:
            return one ? QStringLiteral("IBAN") : QStringLiteral("IBANs");
        case Kind::Key:
            return one ? QStringLiteral("key or token") : QStringLiteral("keys or tokens");
        case Kind::IpAddress:
            return one ? QStringLiteral("IP address") : QStringLiteral("IP addresses");
        case Kind::OwnWord:
            return one ? QStringLiteral("word of your list") : QStringLiteral("words of your list");
    }
    return {};
}

QString SensitiveFinder::summary(const QList<Finding>& findings) {
    QStringList parts;
    // This list fixes the order of the summary, whatever order the findings came in. A new kind
    // has to be added here as well as in kindName().
    for (const Kind kind : {Kind::Email, Kind::CardNumber, Kind::Iban, Kind::Key,
                            Kind::IpAddress, Kind::OwnWord}) {
        const auto count = std::count_if(findings.begin(), findings.end(),
                                         [kind](const Finding& f) { return f.kind == kind; });
        if (count > 0) {
            parts << QStringLiteral("%1 %2").arg(count).arg(kindName(kind, static_cast<int>(count)));
        }
    }
    if (parts.size() > 1) {
        const QString last = parts.takeLast();
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    }
    // Gives an empty string when there are no findings.
    return parts.value(0);
}

}  // namespace tandrel
