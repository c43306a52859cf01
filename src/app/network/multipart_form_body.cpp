/*
 * Turns a form into a list of segments, in memory or on disk, and hands out their bytes as one
 * continuous stream. The constructor opens the files, fixes each segment's size and adds up the
 * total; read then walks the list with segment_ and offset_, while position_ counts bytes across
 * all segments. readFile fetches the disk parts and sets error_ when it fails. rewind resets the
 * walk so that the same object can be read again.
 */
#include "app/network/multipart_form_body.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace tandrel {

namespace {

QByteArray randomBoundary() {
    // 192 random bits: no file can be expected to contain the delimiter.
    QByteArray bytes(24, Qt::Uninitialized);
    // The 24 bytes are filled as 6 words of 32 bits and become 48 hex digits, so with its prefix
    // the boundary is 61 characters long, within the 70 that MIME allows.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    return "tandrel-form-" + bytes.toHex();
}

QString shownName(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

QByteArray MultipartFormBody::quotedParameter(const QString& value) {
    QByteArray out = value.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

MultipartFormBody::MultipartFormBody(const HttpFormData& form)
    : boundary_(form.boundary.isEmpty() ? randomBoundary() : form.boundary) {
    const QByteArray delimiter = "--" + boundary_ + "\r\n";
    QByteArray text;
    const auto addText = [this](QByteArray bytes) {
        Segment segment;
        segment.size = bytes.size();
        segment.bytes = std::move(bytes);
        segments_.push_back(std::move(segment));
    };
    for (const auto& [name, value] : form.fields) {
        text += delimiter + "Content-Disposition: form-data; name=" + quotedParameter(name) +
                "\r\n\r\n" + value.toUtf8() + "\r\n";
    }
    for (const auto& file : form.files) {
        auto device = std::make_unique<QFile>(file.filePath);
        if (!device->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            throw std::runtime_error("Cannot read the file " +
                                     shownName(file.filePath).toStdString());
        }
        const QString fileName = file.fileName.isEmpty() ? shownName(file.filePath) : file.fileName;
        text += delimiter + "Content-Disposition: form-data; name=" + quotedParameter(file.field) +
                "; filename=" + quotedParameter(fileName) +
                "\r\nContent-Type: " + file.contentType + "\r\n\r\n";
        // Text gathered so far must be stored before the file to keep the order. One field and one
        // file give three segments: field and part header, file contents, closing text.
        addText(std::exchange(text, QByteArray()));
        Segment contents;
        // This size is a promise: read stops at it even if the file grows later.
        contents.size = device->size();
        contents.file = std::move(device);
        segments_.push_back(std::move(contents));
        // The line break that ends the file's contents opens the next text segment, before either
        // another part or the closing delimiter.
        text = "\r\n";
    }
    text += "--" + boundary_ + "--\r\n";
    addText(std::move(text));
    for (const Segment& segment : segments_) {
        size_ += segment.size;
    }
}

MultipartFormBody::~MultipartFormBody() = default;

QByteArray MultipartFormBody::contentType() const {
    return "multipart/form-data; boundary=\"" + boundary_ + '"';
}

qint64 MultipartFormBody::read(char* data, qint64 maxSize) {
    qint64 total = 0;
    while (total < maxSize && segment_ < segments_.size()) {
        Segment& segment = segments_[segment_];
        const qint64 wanted = std::min(maxSize - total, segment.size - offset_);
        qint64 got = wanted;
        if (segment.file) {
            got = readFile(segment, offset_, data + total, wanted);
            if (got < 0) {
                return -1;
            }
        } else {
            std::memcpy(data + total, segment.bytes.constData() + offset_, size_t(wanted));
        }
        total += got;
        offset_ += got;
        position_ += got;
        // An empty file has size 0, so nothing is read and the walk moves on at once; without this
        // step the loop would never end.
        if (offset_ == segment.size) {
            ++segment_;
            offset_ = 0;
        }
    }
    return total;
}

qint64 MultipartFormBody::readFile(Segment& segment, qint64 offset, char* data, qint64 maxSize) {
    QFile& file = *segment.file;
    // After rewind a file still stands where the last read left it, so it is moved back here on
    // first use.
    if (file.pos() != offset && !file.seek(offset)) {
        error_ = QStringLiteral("Cannot read the file %1: %2")
                     .arg(shownName(file.fileName()), file.errorString());
        return -1;
    }
    qint64 total = 0;
    while (total < maxSize) {
        const qint64 got = file.read(data + total, maxSize - total);
        if (got < 0) {
            error_ = QStringLiteral("Cannot read the file %1: %2")
                         .arg(shownName(file.fileName()), file.errorString());
            return -1;
        }
        if (got == 0) {
            error_ = QStringLiteral("The file %1 became shorter while it was sent")
                         .arg(shownName(file.fileName()));
            return -1;
        }
        total += got;
    }
    return total;
}

void MultipartFormBody::rewind() {
    segment_ = 0;
    offset_ = 0;
    position_ = 0;
    error_.clear();
}

}  // namespace tandrel
