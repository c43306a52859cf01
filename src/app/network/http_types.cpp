/*
 * Supplies the work behind the request, answer and failure types: finding and setting headers,
 * building the url with its query, and reading an answer's body as JSON. Header access goes
 * through one search that ignores case and finds the first match. Queries start as JSON, become
 * percent-encoded text pair by pair and are then added to whatever query the address already has.
 */
#include "app/network/http_types.h"

#include <algorithm>

#include "platform/json_parse.h"

namespace tandrel {

namespace {

int indexOfHeader(const HttpHeaders& headers, const QByteArray& name) {
    for (int i = 0; i < headers.size(); ++i) {
        if (headers[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QByteArray encodeQueryPart(const QString& text) {
    // Encodes "&", "=" and "+" as well, so that a key or value containing them cannot split or
    // alter its pair.
    return QUrl::toPercentEncoding(text);
}

}  // namespace

bool isHttpToken(QByteArrayView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        // Leaves visible ASCII without the colon. The cast matters where char is signed: bytes
        // from 0x80 up would compare as negative.
        return uchar(c) > 0x20 && uchar(c) < 0x7f && c != ':';
    });
}

QByteArray HttpRequest::header(const QByteArray& name) const {
    const int index = indexOfHeader(headers, name);
    return index < 0 ? QByteArray() : headers[index].second;
}

bool HttpRequest::hasHeader(const QByteArray& name) const {
    return indexOfHeader(headers, name) >= 0;
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    const int index = indexOfHeader(headers, name);
    if (index < 0) {
        headers.append({name, value});
    } else {
        // Replaces the first match together with the spelling of its name; further headers of the
        // same name stay.
        headers[index] = {name, value};
    }
}

QString HttpRequest::queryValueText(const Json& value) {
    // Strings go out without the quotes that dump would add. Other values use their JSON text: 5,
    // true, or a nested object as written.
    if (value.is_string()) {
        return toQt(value.get<std::string>());
    }
    if (value.is_null()) {
        return QString();
    }
    return toQt(value.dump());
}

QUrl HttpRequest::urlWithQuery(const QString& base, const Json& query) {
    QByteArray encoded;
    const auto append = [&encoded](const std::string& key, const Json& value) {
        if (!encoded.isEmpty()) {
            encoded += '&';
        }
        encoded += encodeQueryPart(toQt(key));
        // A null value is sent as the bare key, without "=".
        if (!value.is_null()) {
            encoded += '=' + encodeQueryPart(queryValueText(value));
        }
    };
    if (query.is_object()) {
        for (const auto& [key, value] : query.items()) {
            // An array repeats its key: {"a":[1,2],"b":null} becomes a=1&a=2&b. An empty array
            // adds nothing.
            if (value.is_array()) {
                for (const auto& element : value) {
                    append(key, element);
                }
            } else {
                append(key, value);
            }
        }
    }
    QUrl url(base);
    if (encoded.isEmpty()) {
        return url;
    }
    // Through QUrl, not by appending text: after a '#' the query would become part of the
    // fragment, which is never sent (and which the request log does not mask).
    const QString existing = url.query(QUrl::FullyEncoded);
    // Strict mode because both parts are percent-encoded already and need no correction.
    url.setQuery(existing.isEmpty() ? QString::fromLatin1(encoded)
                                    : existing + QLatin1Char('&') + QString::fromLatin1(encoded),
                 QUrl::StrictMode);
    return url;
}

std::optional<QString> HttpResponse::firstHeader(const QByteArray& name) const {
    const int index = indexOfHeader(headers, name);
    if (index < 0) {
        return std::nullopt;
    }
    // A repeated header may arrive folded into one comma-separated value.
    const QByteArray value = headers[index].second;
    const int comma = value.indexOf(',');
    return QString::fromUtf8(comma < 0 ? value : value.left(comma)).trimmed();
}

Json HttpResponse::data() const {
    if (body.isEmpty()) {
        return Json();
    }
    Json parsed = parseJson(std::string_view(body.constData(), size_t(body.size())));
    // Text that is not JSON is handed on as a JSON string, so callers can still show a plain-text
    // answer; an empty body gives null.
    if (parsed.is_discarded()) {
        return Json(body.toStdString());
    }
    return parsed;
}

QString HttpFailure::kindName(Kind kind) {
    switch (kind) {
        case Kind::connectTimeout:
            return QStringLiteral("connectTimeout");
        case Kind::sendTimeout:
            return QStringLiteral("sendTimeout");
        case Kind::receiveTimeout:
            return QStringLiteral("receiveTimeout");
        case Kind::badResponse:
            return QStringLiteral("badResponse");
        case Kind::cancel:
            return QStringLiteral("cancel");
        case Kind::other:
            return QStringLiteral("other");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new kind is not handled.
    return QString();
}

}  // namespace tandrel
