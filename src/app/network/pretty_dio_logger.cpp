/*
 * Prints requests, responses and failures as boxed text. Each of the three hooks calls its log
 * method inside a try block that swallows standard exceptions, so a printing error doesn't reach
 * the request. The log methods build headers and rows with secret values masked and pass them to
 * the layout methods, from box and table down to prettyMap and list, which recurse for nested
 * JSON. All output ends in line, which passes it to sink_. prettyMap and list print what they are
 * given, so their callers must mask beforehand.
 */
#include "app/network/pretty_dio_logger.h"

#include <QRegularExpression>
#include <cstdio>

#include "app/network/address_scrubber.h"
#include "platform/json_parse.h"

namespace tandrel {

namespace {

const QString kVertical = QStringLiteral("║");

QString indent(int n) {
    return QString(n * 4, QLatin1Char(' '));
}

// dump() throws on invalid UTF-8; the log must never fail a request.
QString flatText(const Json& value) {
    return toQt(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Texts print as they are; everything else in its JSON form.
QString plainText(const Json& value) {
    return value.is_string() ? toQt(value.get<std::string>()) : flatText(value);
}

// A map goes on one line only if it holds no nested map or list and its compact JSON stays under
// 90 characters. An empty map qualifies.
bool canFlattenMap(const Json& map) {
    for (const auto& [key, value] : map.items()) {
        if (value.is_object() || value.is_array()) {
            return false;
        }
    }
    return flatText(map).size() < PrettyDioLogger::kMaxWidth;
}

// Unlike a map, a list may hold nested values and still go on one line; ten elements are too many,
// however short they are.
bool canFlattenList(const Json& list) {
    return list.size() < 10 && flatText(list).size() < PrettyDioLogger::kMaxWidth;
}

// A query string (encoded form) with the values of secret parameters masked.
QString maskedQueryText(const QString& query) {
    QStringList parts = query.split(QLatin1Char('&'));
    for (QString& part : parts) {
        const int equals = part.indexOf(QLatin1Char('='));
        const QString rawKey = equals < 0 ? part : part.left(equals);
        // The plus must become a space before percent-decoding, or a real plus written as "%2B"
        // would be turned into a space too. Only the comparison uses the decoded name:
        // "user%5Fid=7" prints as "user%5Fid=********", and a bare key without "=" stays as it is.
        QByteArray keyBytes = rawKey.toUtf8();
        keyBytes.replace('+', ' ');
        if (equals >= 0 && PrettyDioLogger::isSecretName(QUrl::fromPercentEncoding(keyBytes))) {
            part = rawKey + QLatin1Char('=') + QLatin1String(PrettyDioLogger::kMask);
        }
    }
    return parts.join(QLatin1Char('&'));
}

QString addressText(const QUrl& url) {
    return PrettyDioLogger::maskedUrl(url).toString(QUrl::FullyEncoded);
}

}  // namespace

PrettyDioLogger::PrettyDioLogger(bool responseBody, LineSink sink) : responseBody_(responseBody) {
    setLineSink(std::move(sink));
}

void PrettyDioLogger::setLineSink(LineSink sink) {
    // An empty sink is replaced here, so line can call sink_ without a check.
    if (!sink) {
        sink = [](const QString& text) {
            const QByteArray bytes = text.toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        };
    }
    sink_ = std::move(sink);
}

// Case and outer spaces don't matter. The first three names must match in full, the others may sit
// anywhere in the name: "X-Access-Token" is a secret, and so is "max_tokens".
bool PrettyDioLogger::isSecretName(const QString& name) {
    const QString lower = name.trimmed().toLower();
    // Personal identifiers count as secrets: a log is pasted into tickets and chats.
    return lower == QLatin1String("authorization") || lower == QLatin1String("email") ||
           lower == QLatin1String("user_id") || lower.contains(QLatin1String("phone")) ||
           lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("token")) ||
           lower.contains(QLatin1String("secret"));
}

Json PrettyDioLogger::masked(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, field] : value.items()) {
            // A secret field is replaced whole, without going into it, even if it holds a map or a
            // list. A null stays null, so the log still shows that no value was given:
            // {"token":null,"user":{"password":"x"}} becomes
            // {"token":null,"user":{"password":"********"}}.
            out[key] = isSecretName(toQt(key)) && !field.is_null() ? Json(kMask) : masked(field);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& element : value) {
            out.push_back(masked(element));
        }
        return out;
    }
    return value;
}

QUrl PrettyDioLogger::maskedUrl(const QUrl& url) {
    QUrl out = url;
    if (!out.password().isEmpty()) {
        out.setPassword(QString::fromLatin1(kMask));
    }
    if (out.hasQuery()) {
        // The query is split in its encoded form, where a "&" inside a value is still "%26" and
        // can't be taken for a separator.
        out.setQuery(maskedQueryText(url.query(QUrl::FullyEncoded)), QUrl::StrictMode);
    }
    return out;
}

QCoro::Task<void> PrettyDioLogger::onRequest(HttpRequest& request) {
    try {
        logRequest(request);
    } catch (const std::exception&) {
        // Printing must never stand in the way of the request.
    }
    co_return;
}

void PrettyDioLogger::onResponse(const HttpRequest& request, const HttpResponse& response) {
    try {
        logResponse(request, response);
    } catch (const std::exception&) {
    }
}

void PrettyDioLogger::onError(const HttpRequest& request, const HttpFailure& failure) {
    try {
        logFailure(request, failure);
    } catch (const std::exception&) {
    }
}

void PrettyDioLogger::logRequest(const HttpRequest& request) {
    box(QStringLiteral("Request ║ ") + request.method + QLatin1Char(' '), addressText(request.url));

    Entries queryEntries;
    if (request.query.is_object()) {
        const Json query = masked(request.query);
        for (const auto& [key, value] : query.items()) {
            queryEntries.emplace_back(toQt(key), plainText(value));
        }
    }
    table(QStringLiteral("Query Parameters"), queryEntries);

    Entries headers;
    for (const auto& [name, value] : request.headers) {
        const QString key = QString::fromUtf8(name);
        headers.emplace_back(
            key, isSecretName(key) ? QString::fromLatin1(kMask) : QString::fromUtf8(value));
    }
    headers.emplace_back(QStringLiteral("contentType"),
                         request.hasHeader("content-type")
                             ? QString::fromUtf8(request.header("content-type"))
                             : QStringLiteral("null"));
    headers.emplace_back(QStringLiteral("responseType"), request.responseType);
    headers.emplace_back(QStringLiteral("followRedirects"), QStringLiteral("true"));
    headers.emplace_back(QStringLiteral("connectTimeout"),
                         QString::number(request.connectTimeoutMs));
    headers.emplace_back(QStringLiteral("receiveTimeout"),
                         QString::number(request.receiveTimeoutMs));
    table(QStringLiteral("Headers"), headers);

    Entries extras;
    if (request.extra.is_object()) {
        const Json extra = masked(request.extra);
        for (const auto& [key, value] : extra.items()) {
            extras.emplace_back(toQt(key), plainText(value));
        }
    }
    table(QStringLiteral("Extras"), extras);

    if (request.method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0) {
        return;
    }
    if (request.formData) {
        logFormData(*request.formData);
    } else if (request.body && request.body->is_object()) {
        const Json data = masked(*request.body);
        Entries fields;
        for (const auto& [key, value] : data.items()) {
            fields.emplace_back(toQt(key), plainText(value));
        }
        table(QStringLiteral("Body"), fields);
        block(flatText(data));
    } else if (request.body && !request.body->is_null()) {
        block(plainText(masked(*request.body)));
    } else if (request.rawBody && !request.rawBody->isEmpty()) {
        QString text = QString::fromUtf8(*request.rawBody);
        const Json parsed = parseJson(
            std::string_view(request.rawBody->constData(), size_t(request.rawBody->size())));
        // A form body has the shape of a query string and is masked like one: "a=1&password=x"
        // prints as "a=1&password=********". Otherwise, text that parses as JSON is masked field
        // by field and printed in compact form.
        if (request.header("content-type").contains("x-www-form-urlencoded")) {
            text = maskedQueryText(text);
        } else if (!parsed.is_discarded()) {
            text = plainText(masked(parsed));
        }
        block(text);
    }
}

// Files appear by name only; their contents aren't read for the log. The title shows the boundary
// the form holds at this point, which may be empty.
void PrettyDioLogger::logFormData(const HttpFormData& form) {
    Entries entries;
    for (const auto& [name, value] : form.fields) {
        entries.emplace_back(name, isSecretName(name) ? QString::fromLatin1(kMask) : value);
    }
    for (const auto& file : form.files) {
        const QString fileName =
            file.fileName.isEmpty() ? QUrl::fromLocalFile(file.filePath).fileName() : file.fileName;
        entries.emplace_back(file.field, fileName);
    }
    table(QStringLiteral("Form data | ") + QString::fromUtf8(form.boundary), entries);
}

void PrettyDioLogger::logResponse(const HttpRequest& request, const HttpResponse& response) {
    box(QStringLiteral("Response ║ ") + request.method + QStringLiteral(" ║ Status: ") +
            QString::number(response.statusCode) + QLatin1Char(' ') + response.statusMessage,
        addressText(request.url));
    if (!responseBody_) {
        return;
    }
    line(QStringLiteral("╔ Body"));
    line(kVertical);
    body(response.data());
    line(kVertical);
    rule();
}

// A failure with a response prints its status and, unless empty, its body under the failure kind.
// Without one there is just the kind and the message, which may quote the request address and so
// is passed on with the masked form to put in its place.
void PrettyDioLogger::logFailure(const HttpRequest& request, const HttpFailure& failure) {
    static const QString label = QStringLiteral("HttpFailure");
    const QString kind = HttpFailure::kindName(failure.kind());
    if (const auto& response = failure.response()) {
        box(label + QStringLiteral(" ║ Status: ") + QString::number(response->statusCode) +
                QLatin1Char(' ') + response->statusMessage,
            addressText(request.url));
        if (!response->body.isEmpty()) {
            line(QStringLiteral("╔ ") + kind);
            body(response->data());
        }
        rule();
        line(QString());
        return;
    }
    box(label + QStringLiteral(" ║ ") + kind,
        AddressScrubber::replaced(failure.message(), request.url, addressText(request.url)));
}

void PrettyDioLogger::line(const QString& text) {
    sink_(text);
}

void PrettyDioLogger::rule() {
    // With its two corners the line is 92 characters wide, the same as a full line of block: 2 for
    // the prefix and 90 of text.
    line(QStringLiteral("╚") + QString(kMaxWidth, QChar(0x2550)) + QStringLiteral("╝"));
}

void PrettyDioLogger::box(const QString& header, const QString& text) {
    line(QString());
    line(QStringLiteral("╔╣ ") + header);
    line(QStringLiteral("║  ") + text);
    rule();
}

// Cuts by character count, not at words: 200 characters give lines of 90, 90 and 20. Empty text
// prints nothing.
void PrettyDioLogger::block(const QString& text) {
    for (qsizetype start = 0; start < text.size(); start += kMaxWidth) {
        line(QStringLiteral("║ ") + text.mid(start, kMaxWidth));
    }
}

void PrettyDioLogger::pair(const QString& key, const QString& value) {
    const QString prefix = QStringLiteral("╟ \"") + key + QStringLiteral("\": ");
    // The key counts towards the limit. With the key "id" the prefix takes 8 characters, so a
    // value of 82 still fits beside it and one of 83 moves below, where block cuts it up.
    if (prefix.size() + value.size() <= kMaxWidth) {
        line(prefix + value);
        return;
    }
    line(prefix);
    block(value);
}

void PrettyDioLogger::table(const QString& title, const Entries& entries) {
    if (entries.empty()) {
        return;
    }
    line(QStringLiteral("╔ ") + title + QLatin1Char(' '));
    for (const auto& [key, value] : entries) {
        pair(key, value);
    }
    rule();
}

// Masks maps and lists before layout, since prettyMap and list don't. The brackets of a top-level
// list are printed here, as list prints its elements only; a null, which is what an empty body
// gives, prints nothing.
void PrettyDioLogger::body(const Json& data) {
    if (data.is_object()) {
        prettyMap(masked(data), 1, false, false);
    } else if (data.is_array()) {
        line(kVertical + indent(1) + QLatin1Char('['));
        list(masked(data), 1);
        line(kVertical + indent(1) + QLatin1Char(']'));
    } else if (!data.is_null()) {
        block(plainText(data));
    }
}

// A map opens its own brace at depth 1 or as a list element; for a map inside a map the caller has
// already printed the brace after the key. depth counts steps of four spaces, with the fields one
// step further in than the closing brace.
void PrettyDioLogger::prettyMap(const Json& map, int depth, bool isListItem, bool isLast) {
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    const QString outer = indent(depth);
    const QString inner = indent(depth + 1);
    if (depth == 1 || isListItem) {
        line(kVertical + outer + QLatin1Char('{'));
    }
    size_t index = 0;
    for (const auto& [key, field] : map.items()) {
        const bool last = ++index == map.size();
        const QString comma = last ? QString() : QStringLiteral(",");
        const QString entry =
            kVertical + inner + QStringLiteral(" \"") + toQt(key) + QStringLiteral("\": ");
        if (field.is_object()) {
            if (canFlattenMap(field)) {
                line(entry + flatText(field) + comma);
            } else {
                line(entry + QLatin1Char('{'));
                prettyMap(field, depth + 1, false, last);
            }
        } else if (field.is_array()) {
            if (canFlattenList(field)) {
                line(entry + flatText(field));
            } else {
                line(entry + QLatin1Char('['));
                list(field, depth + 1);
                line(kVertical + inner + QStringLiteral(" ]") + comma);
            }
        } else {
            // Line breaks inside a text would split one sink call over several lines, so each run
            // of them becomes one space: "a\r\n\nb" prints as "a b". The quotes are added by hand,
            // as plainText gives the bare text.
            QString text = field.is_string()
                               ? QLatin1Char('"') +
                                     plainText(field).replace(lineBreaks, QStringLiteral(" ")) +
                                     QLatin1Char('"')
                               : plainText(field);
            text.remove(QLatin1Char('\n'));
            const int width = kMaxWidth - int(inner.size());
            if (text.size() + inner.size() > width) {
                for (qsizetype start = 0; start < text.size(); start += width) {
                    line(kVertical + inner + QLatin1Char(' ') + text.mid(start, width));
                }
            } else {
                line(entry + text + comma);
            }
        }
    }
    line(kVertical + outer + QLatin1Char('}') +
         (isListItem && !isLast ? QStringLiteral(",") : QString()));
}

// A map too big for one line is opened up by prettyMap; smaller maps and all other elements take
// one sink call each. A list inside a list is thus printed as compact JSON however long it is, and
// texts come without quotes.
void PrettyDioLogger::list(const Json& items, int depth) {
    size_t index = 0;
    for (const auto& element : items) {
        const bool last = ++index == items.size();
        const QString comma = last ? QString() : QStringLiteral(",");
        if (element.is_object() && !canFlattenMap(element)) {
            prettyMap(element, depth + 1, true, last);
        } else if (element.is_object()) {
            line(kVertical + indent(depth) + QStringLiteral("  ") + flatText(element) + comma);
        } else {
            line(kVertical + indent(depth + 2) + QLatin1Char(' ') + plainText(element) + comma);
        }
    }
}

}  // namespace tandrel
