/*
 * Turns percent-encoded text and name/value queries into plain strings and back, without shared
 * state, so calls can come in any order. rawQuery cuts the query off a request target, parseQuery
 * splits it and decodes both halves, and buildQuery goes the other way through encode. Malformed
 * escapes raise no error but stay in the output as written.
 */
#include "url_codec.h"

#include <cctype>

namespace tandrel::standin {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlCodec::decode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // An escape needs two more characters, so the "%" of a trailing "%4" is copied as is.
        // "%2G" also falls through, because G is no hex digit.
        if (c == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(plusAsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string UrlCodec::encode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High four bits first: the byte 0x2F, a "/", becomes "%2F".
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0f]);
        }
    }
    return out;
}

QueryItems UrlCodec::parseQuery(std::string_view query) {
    QueryItems items;
    std::size_t start = 0;
    // For "a=1&" the last round starts at 4, the size, and sees an empty part, which is skipped;
    // end + 1 then passes the size and ends the loop.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        std::string_view part = query.substr(start, end - start);
        if (!part.empty()) {
            std::size_t equals = part.find('=');
            if (equals == std::string_view::npos) {
                items.push_back({decode(part, true), std::nullopt});
            } else {
                // Splits at the first "=" only: "a=b=c" gives "a" and "b=c". Decoding after the
                // split keeps "%26" and "%3D" as data.
                items.push_back(
                    {decode(part.substr(0, equals), true), decode(part.substr(equals + 1), true)});
            }
        }
        start = end + 1;
    }
    return items;
}

std::string UrlCodec::buildQuery(const QueryItems& items) {
    std::string out;
    for (const QueryItem& item : items) {
        if (!out.empty())
            out.push_back('&');
        out += encode(item.name);
        if (item.value)
            out += "=" + encode(*item.value);
    }
    return out;
}

std::optional<std::string> UrlCodec::rawQuery(std::string_view target) {
    std::size_t mark = target.find('?');
    if (mark == std::string_view::npos)
        return std::nullopt;
    return std::string(target.substr(mark + 1));
}

}  // namespace tandrel::standin
