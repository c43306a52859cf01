#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "app/network/http_types.h"

namespace tandrel {

// Reads one HTTP/1.x answer from the bytes of a connection as they arrive: the status line and
// headers, then a body framed by Content-Length, chunked transfer coding or the end of the
// connection. Interim (1xx) answers are passed over. Anything malformed fails the parse with a
// reason instead of being guessed at.
class HttpResponseParser {
  public:
    // The next bytes of the connection; bytes after a complete answer are ignored.
    void feed(QByteArrayView data);
    // The peer closed the connection: completes an answer whose body runs to the close, fails
    // any other that is not complete yet.
    void closed();

    // Any byte of an answer (interim ones included) has arrived.
    bool started() const { return started_; }
    // The final answer's status and headers are in.
    bool headComplete() const { return headComplete_; }
    bool complete() const { return state_ == State::done; }
    bool failed() const { return state_ == State::failed; }
    const QString& errorString() const { return error_; }

    int statusCode() const { return status_; }
    const QByteArray& reasonPhrase() const { return reason_; }
    const HttpHeaders& headers() const { return headers_; }
    // The body bytes decoded since the last call.
    QByteArray takeBody() { return std::exchange(body_, QByteArray()); }

  private:
    enum class State {
        statusLine,
        headers,
        body,
        chunkSize,
        chunkData,
        chunkEnd,
        trailers,
        done,
        failed
    };
    enum class Framing { none, length, chunked, close };

    // The next line without its end, or false when it has not fully arrived.
    bool takeLine(QByteArray* line);
    bool parseStatusLine(const QByteArray& line);
    bool parseHeader(const QByteArray& line);
    bool startBody();
    bool parseChunkSize(const QByteArray& line);
    void fail(const QString& reason);
    void takeBodyBytes(qint64 count);

    State state_ = State::statusLine;
    Framing framing_ = Framing::none;
    QByteArray pending_;  // received; the first consumed_ bytes are used up
    qint64 consumed_ = 0;
    qint64 headBytes_ = 0;
    qint64 remaining_ = 0;  // of the body or of the current chunk
    bool started_ = false;
    bool headComplete_ = false;
    int status_ = 0;
    QByteArray reason_;
    HttpHeaders headers_;
    QByteArray body_;
    QString error_;
};

}  // namespace tandrel
