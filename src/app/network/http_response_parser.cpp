/*
 * Parses an HTTP/1.x answer piece by piece as a state machine. feed appends the new bytes to
 * pending_ and runs steps until one lacks input: lines of the head pass through takeLine to
 * parseStatusLine and parseHeader, startBody chooses how the body is delimited, and decoded bytes
 * collect in body_ until the caller takes them. done and failed are final. The owner has to call
 * closed when the connection ends, as a body without a stated length is complete only then.
 */
#include "app/network/http_response_parser.h"

#include <QByteArrayList>
#include <algorithm>

namespace tandrel {

namespace {

// Status line, headers and trailers together; a peer sending more is not speaking HTTP to us.
constexpr qint64 kMaxHeadBytes = 64 * 1024;
// Holds for each chunk line by itself, while the head limit is a budget that all head lines share.
constexpr qint64 kMaxChunkLineBytes = 4 * 1024;

// Checked before converting, because Qt's number parsing also accepts signs and surrounding
// blanks.
bool isDigits(QByteArrayView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The values of every header of that name, split at commas.
QByteArrayList listValues(const HttpHeaders& headers, QByteArrayView name) {
    QByteArrayList values;
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            // "5, 5" in one header gives the same list as two headers of 5. An empty value yields
            // one empty item, so an empty Content-Length counts as present and is later refused.
            for (const QByteArray& item : value.split(',')) {
                values << item.trimmed();
            }
        }
    }
    return values;
}

}  // namespace

void HttpResponseParser::feed(QByteArrayView data) {
    if (state_ == State::done || state_ == State::failed || data.isEmpty()) {
        return;
    }
    started_ = true;
    pending_.append(data);
    QByteArray line;
    bool progressed = true;
    // A step reports no progress when it needs more bytes or has failed. The body step never asks
    // for another round, since it takes all it can use at once.
    while (progressed && state_ != State::done && state_ != State::failed) {
        progressed = false;
        switch (state_) {
            case State::statusLine:
                progressed = takeLine(&line) && parseStatusLine(line);
                break;
            case State::headers:
                if (takeLine(&line)) {
                    progressed = line.isEmpty() ? startBody() : parseHeader(line);
                }
                break;
            case State::body: {
                const qint64 available = pending_.size() - consumed_;
                const qint64 count =
                    framing_ == Framing::length ? std::min(remaining_, available) : available;
                // With remaining_ at 10 and 14 bytes available, 10 are taken and the answer is
                // done; the other 4 are never read.
                takeBodyBytes(count);
                if (framing_ == Framing::length) {
                    remaining_ -= count;
                    if (remaining_ == 0) {
                        state_ = State::done;
                    }
                }
                break;
            }
            case State::chunkSize:
                progressed = takeLine(&line) && parseChunkSize(line);
                break;
            case State::chunkData: {
                // A chunk may span several feeds: of 5 bytes with 3 available, 3 are passed on and
                // remaining_ keeps 2 for the next call.
                const qint64 count = std::min(remaining_, pending_.size() - consumed_);
                takeBodyBytes(count);
                remaining_ -= count;
                if (remaining_ == 0) {
                    state_ = State::chunkEnd;
                    progressed = true;
                }
                break;
            }
            case State::chunkEnd:
                if (takeLine(&line)) {
                    // Only the line end may follow the chunk's data; anything else shows that the
                    // stated size was wrong.
                    if (!line.isEmpty()) {
                        fail(QStringLiteral("A chunk of the answer runs past its size"));
                        break;
                    }
                    state_ = State::chunkSize;
                    progressed = true;
                }
                break;
            case State::trailers:
                if (takeLine(&line)) {
                    // Trailer lines are read and dropped; the empty line after them ends the
                    // answer.
                    if (line.isEmpty()) {
                        state_ = State::done;
                    }
                    progressed = true;
                }
                break;
            case State::done:
            case State::failed:
                break;
        }
    }
    // Used bytes are cut off once per feed rather than per line, which avoids shifting the buffer
    // for every line. After a failure both values are already reset, and this does nothing.
    pending_.remove(0, consumed_);
    consumed_ = 0;
}

void HttpResponseParser::closed() {
    if (state_ == State::done || state_ == State::failed) {
        return;
    }
    if (state_ == State::body && framing_ == Framing::close) {
        state_ = State::done;
        return;
    }
    fail(started_ ? QStringLiteral("The connection closed before the whole answer arrived")
                  : QStringLiteral("The connection closed before an answer arrived"));
}

bool HttpResponseParser::takeLine(QByteArray* line) {
    const bool inHead =
        state_ == State::statusLine || state_ == State::headers || state_ == State::trailers;
    const qint64 limit = inHead ? kMaxHeadBytes - headBytes_ : kMaxChunkLineBytes;
    const qsizetype end = pending_.indexOf('\n', consumed_);
    const qint64 length = (end < 0 ? pending_.size() : end + 1) - consumed_;
    // Tested before the line is known to be complete, so a peer that never sends a line end cannot
    // fill the memory. With 65000 head bytes used, 536 are left, and 600 more without a line end
    // fail.
    if (length > limit) {
        fail(inHead ? QStringLiteral("The answer's headers are too long")
                    : QStringLiteral("A chunk size line of the answer is too long"));
        return false;
    }
    if (end < 0) {
        return false;
    }
    if (inHead) {
        // Counted only for a whole line; a partial one is measured again on the next feed and
        // would otherwise count twice.
        headBytes_ += length;
    }
    *line = pending_.mid(consumed_, end - consumed_);
    if (line->endsWith('\r')) {
        line->chop(1);
    }
    consumed_ = end + 1;
    return true;
}

bool HttpResponseParser::parseStatusLine(const QByteArray& line) {
    // "HTTP/1.1 204 No Content"; the reason may be empty or missing.
    const bool shaped = line.size() >= 12 && line.startsWith("HTTP/1.") &&
                        isDigits(line.mid(7, 1)) && line[8] == ' ' && isDigits(line.mid(9, 3)) &&
                        (line.size() == 12 || line[12] == ' ');
    // "HTTP/1.1 204" is exactly 12 bytes: the minor version at index 7, the code at 9 to 11. A
    // code with a leading 0 is refused, so status_ is at least 100.
    if (!shaped || line[9] == '0') {
        fail(QStringLiteral("The answer does not start with an HTTP/1 status line"));
        return false;
    }
    status_ = line.mid(9, 3).toInt();
    reason_ = line.mid(13);
    // Drops the headers of an interim answer, leaving only those of the final one.
    headers_.clear();
    state_ = State::headers;
    return true;
}

bool HttpResponseParser::parseHeader(const QByteArray& line) {
    if (line.startsWith(' ') || line.startsWith('\t')) {
        // A folded line continues the header before it.
        if (headers_.isEmpty()) {
            fail(QStringLiteral("The answer's headers start with a continuation line"));
            return false;
        }
        headers_.last().second += ' ' + line.trimmed();
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    // Refuses a line without a colon, an empty name, and a blank between name and colon, which
    // isHttpToken does not accept.
    if (colon <= 0 || !isHttpToken(line.left(colon))) {
        fail(QStringLiteral("The answer has a malformed header line"));
        return false;
    }
    headers_.append({line.left(colon), line.mid(colon + 1).trimmed()});
    return true;
}

bool HttpResponseParser::startBody() {
    // headBytes_ is not reset for interim answers, so an endless series of them runs into the head
    // limit.
    if (status_ < 200) {
        if (status_ == 101) {
            fail(QStringLiteral("The server switched protocols unasked"));
            return false;
        }
        // An interim answer: the final one follows.
        state_ = State::statusLine;
        return true;
    }
    state_ = State::body;
    // Set before the length is checked: an answer can have a complete head and still fail on its
    // Content-Length.
    headComplete_ = true;
    // These two never have a body, whatever their headers say; a 304 may state the length of the
    // content it stands for, and waiting for that would hang.
    if (status_ == 204 || status_ == 304) {
        state_ = State::done;
        return true;
    }
    // Looked at before Content-Length because it overrides it when both are present.
    const QByteArrayList codings = listValues(headers_, "transfer-encoding");
    if (!codings.isEmpty()) {
        // Chunked must come last; any other coding runs to the close.
        const bool chunked = codings.last().compare("chunked", Qt::CaseInsensitive) == 0;
        framing_ = chunked ? Framing::chunked : Framing::close;
        state_ = chunked ? State::chunkSize : State::body;
        return true;
    }
    const QByteArrayList lengths = listValues(headers_, "content-length");
    if (lengths.isEmpty()) {
        framing_ = Framing::close;
        return true;
    }
    const bool agree = std::all_of(lengths.begin(), lengths.end(), [&](const QByteArray& value) {
        return value == lengths.first();
    });
    // Repeats must match as text: 42 and 42 pass, 42 and 042 do not. Up to 18 digits always fit
    // into a qint64.
    if (!agree || !isDigits(lengths.first()) || lengths.first().size() > 18) {
        fail(QStringLiteral("The answer's Content-Length is invalid"));
        return false;
    }
    framing_ = Framing::length;
    remaining_ = lengths.first().toLongLong();
    if (remaining_ == 0) {
        state_ = State::done;
    }
    return true;
}

bool HttpResponseParser::parseChunkSize(const QByteArray& line) {
    const qsizetype extension = line.indexOf(';');
    const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
    bool ok = false;
    // 15 hex digits are 60 bits and cannot overflow. "1a;name=x" gives 26. The separate digit
    // check refuses a sign, which the conversion would accept.
    const qint64 size = digits.size() <= 15 ? digits.toLongLong(&ok, 16) : -1;
    const bool hex = std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    if (!ok || !hex || digits.isEmpty() || size < 0) {
        fail(QStringLiteral("The answer has a malformed chunk size"));
        return false;
    }
    remaining_ = size;
    state_ = size == 0 ? State::trailers : State::chunkData;
    return true;
}

// The count must not exceed the unread bytes in pending_; the callers limit it to that.
void HttpResponseParser::takeBodyBytes(qint64 count) {
    body_.append(pending_.constData() + consumed_, count);
    consumed_ += count;
}

// Leaves body_ alone, so bytes decoded before the failure can still be taken.
void HttpResponseParser::fail(const QString& reason) {
    state_ = State::failed;
    error_ = reason;
    pending_.clear();
    consumed_ = 0;
}

}  // namespace tandrel
