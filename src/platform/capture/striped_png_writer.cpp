/*
 * Encodes a list of stripes as one PNG in two passes over the list. The first checks that the
 * widths agree and adds up the heights, because the header with the total size goes before any
 * pixels. The second feeds row after row to a single zlib stream, whose output leaves as a series
 * of IDAT chunks. A failure while chunks are written is carried in ok to one place, after the
 * stream has been freed, where the file is dropped; only commit() puts it at its path.
 */
#include "platform/capture/striped_png_writer.h"

#include <zlib.h>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace tandrel {

namespace {

class ChunkWriter {
  public:
    explicit ChunkWriter(QSaveFile& file) : file_(file) {}

    // The length field counts the data alone, while the checksum covers the type and the data.
    // type must have four characters, and data may be null when length is 0. A short write answers
    // false.
    bool chunk(const char* type, const uchar* data, quint32 length) {
        uchar head[8];
        qToBigEndian<quint32>(length, head);
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0L, head + 4, 4);
        if (length > 0) {
            crc = crc32(crc, data, length);  // with no data zlib answers its initial value
        }
        uchar tail[4];
        qToBigEndian<quint32>(quint32(crc), tail);
        return file_.write(reinterpret_cast<const char*>(head), 8) == 8 &&
               (length == 0 || file_.write(reinterpret_cast<const char*>(data), length) == length) &&
               file_.write(reinterpret_cast<const char*>(tail), 4) == 4;
    }

  private:
    QSaveFile& file_;
};

// Level 1: screen content compresses well already, and the stream runs while the member waits.
constexpr int kLevel = 1;
// The size of the output buffer, and so the most data one IDAT chunk holds.
constexpr size_t kChunk = 256 * 1024;

}  // namespace

QString StripedPngWriter::write(const QList<QImage>& stripes, const QString& path) {
    int width = 0;
    qint64 height = 0;
    for (const QImage& stripe : stripes) {
        if (stripe.isNull()) {
            continue;
        }
        if (width != 0 && stripe.width() != width) {
            return QStringLiteral("the parts of the picture differ in width");
        }
        width = stripe.width();
        height += stripe.height();
    }
    // PNG limits each side to 2^31 - 1. The sum is kept in 64 bits so that it can be tested before
    // it is narrowed.
    if (width <= 0 || height <= 0 || height > 0x7fffffff) {
        return QStringLiteral("there is no picture to write");
    }
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        return QStringLiteral("cannot create the folder %1").arg(target.absolutePath());
    }
    QSaveFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // Eight bytes, without the zero that ends the string literal.
    file.write(signature, 8);
    ChunkWriter chunks(file);
    uchar header[13];
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = 8;   // bits per sample
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filters
    header[12] = 0;  // not interlaced
    bool ok = chunks.chunk("IHDR", header, sizeof header);

    z_stream stream{};
    if (deflateInit(&stream, kLevel) != Z_OK) {
        return QStringLiteral("cannot compress the picture");
    }
    std::vector<uchar> out(kChunk);
    // One filter byte and three bytes per pixel: a width of 1000 needs 3001.
    std::vector<uchar> row(size_t(width) * 3 + 1);
    // Calls deflate until it leaves room in the output buffer; a full buffer may mean more is
    // waiting. Z_BUF_ERROR is let through, because it only says that no progress was possible, as
    // when the last call filled the buffer exactly. zlib often takes a row without output, and
    // then no chunk is written.
    auto pump = [&](int flush) {
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            const int status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                return false;
            }
            const quint32 produced = quint32(out.size() - stream.avail_out);
            if (produced > 0 && !chunks.chunk("IDAT", out.data(), produced)) {
                return false;
            }
        } while (stream.avail_out == 0);
        return true;
    };
    for (const QImage& stripe : stripes) {
        const bool packed = stripe.format() == QImage::Format_RGB888;
        const QImage rgb = packed || stripe.depth() == 32
                               ? stripe
                               : stripe.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; ok && y < rgb.height(); ++y) {
            // Filter "None": no previous row to keep.
            row[0] = 0;
            if (packed) {
                std::memcpy(row.data() + 1, rgb.constScanLine(y), size_t(width) * 3);
            } else {
                const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                uchar* to = row.data() + 1;
                for (int x = 0; x < width; ++x) {
                    *to++ = uchar(qRed(pixels[x]));
                    *to++ = uchar(qGreen(pixels[x]));
                    *to++ = uchar(qBlue(pixels[x]));
                }
            }
            // pump() returns true only once the whole row is consumed, so the same buffer can be
            // filled again for the next one.
            stream.next_in = row.data();
            stream.avail_in = uInt(row.size());
            ok = pump(Z_NO_FLUSH);
        }
    }
    ok = ok && pump(Z_FINISH);
    // Runs after a failure too, as the stream's memory must be freed either way.
    deflateEnd(&stream);
    ok = ok && chunks.chunk("IEND", nullptr, 0);
    if (!ok) {
        file.cancelWriting();
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    if (!file.commit()) {
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    return {};
}

}  // namespace tandrel
