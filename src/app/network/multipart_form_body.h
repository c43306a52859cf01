#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

#include "app/network/http_types.h"

namespace tandrel {

// A multipart/form-data body read in order as it goes out: the fields and part headers from
// memory, each file from disk, never all of it at once. The files are opened when the body is
// made, so one that cannot be read fails the request before anything is sent; a file that
// shrinks while it is read fails the read rather than sending a body shorter than announced.
class MultipartFormBody {
  public:
    // Throws std::runtime_error naming a file that cannot be opened.
    explicit MultipartFormBody(const HttpFormData& form);
    ~MultipartFormBody();
    MultipartFormBody(const MultipartFormBody&) = delete;
    MultipartFormBody& operator=(const MultipartFormBody&) = delete;

    // "multipart/form-data; boundary=..."
    QByteArray contentType() const;
    const QByteArray& boundary() const { return boundary_; }
    qint64 size() const { return size_; }
    qint64 position() const { return position_; }
    bool atEnd() const { return position_ == size_; }

    // Copies up to `maxSize` next bytes to `data`; the count, or -1 with errorString() set.
    qint64 read(char* data, qint64 maxSize);
    // Back to the first byte, for sending the body again.
    void rewind();
    QString errorString() const { return error_; }

    // A name or file name as a quoted header parameter: quote, CR and LF percent-encoded as
    // browsers do, so no value can end the parameter or the header line.
    static QByteArray quotedParameter(const QString& value);

  private:
    struct Segment {
        QByteArray bytes;             // text of the body, or
        std::unique_ptr<QFile> file;  // a file's contents from its start
        qint64 size = 0;
    };

    qint64 readFile(Segment& segment, qint64 offset, char* data, qint64 maxSize);

    QByteArray boundary_;
    std::vector<Segment> segments_;
    qint64 size_ = 0;
    qint64 position_ = 0;
    size_t segment_ = 0;
    qint64 offset_ = 0;  // within the current segment
    QString error_;
};

}  // namespace tandrel
