/*
 * Builds a complete PNG in memory from a QImage. The pixels become straight RGB or RGBA rows,
 * which several threads filter into one shared buffer. That buffer is then compressed as a single
 * zlib stream on the calling thread and cut into chunks behind the header and colour information.
 * Failures, including exceptions from the filtering threads, end as an empty byte array at the
 * public entry point.
 */
#include "platform/canvas/png_encoder.h"

#include <libdeflate.h>

#include <QColorSpace>
#include <QThread>
#include <QtConcurrent>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <exception>
#include <vector>

namespace tandrel {

namespace {

using Row = std::vector<uint8_t>;

// The values are the filter type bytes of the PNG format and also index the candidate rows, so
// they must not be renumbered.
enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// Sum of the filtered bytes read as signed values: the usual guess of how well a row packs.
uint64_t cost(const uint8_t* __restrict data, std::size_t size) {
    uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Byte 255 counts as 1, since it stands for a difference of -1. Widening to int lets -128
        // be negated without overflow.
        const int v = static_cast<int8_t>(data[i]);
        sum += static_cast<uint64_t>(v < 0 ? -v : v);
    }
    return sum;
}

// Fills `out` (one filter byte, then the row) with the cheapest of the five filters. The loops
// are kept simple and branch-free so that the compiler can vectorise them.
void filterRow(const uint8_t* __restrict cur, const uint8_t* __restrict prev, std::size_t size,
               int bpp, std::array<Row, 5>& candidates, uint8_t* out) {
    uint8_t* __restrict sub = candidates[kSub].data();
    uint8_t* __restrict up = candidates[kUp].data();
    uint8_t* __restrict avg = candidates[kAverage].data();
    uint8_t* __restrict pae = candidates[kPaeth].data();
    // The first pixel of a row has no left neighbour, so its bytes are filtered with left and
    // upper left taken as zero. This also keeps the main loops from reading before the row.
    const std::size_t head = std::min<std::size_t>(bpp, size);
    for (std::size_t i = 0; i < head; ++i) {
        sub[i] = cur[i];
        up[i] = cur[i] - prev[i];
        avg[i] = cur[i] - (prev[i] >> 1);
        pae[i] = cur[i] - prev[i];  // paeth(0, b, 0) == b
    }
    const std::size_t n = size - head;
    const uint8_t* __restrict c = cur + head;
    const uint8_t* __restrict left = cur;
    const uint8_t* __restrict above = prev + head;
    const uint8_t* __restrict aboveLeft = prev;
    uint8_t* __restrict s = sub + head;
    uint8_t* __restrict u = up + head;
    uint8_t* __restrict a = avg + head;
    uint8_t* __restrict p = pae + head;
    // All subtraction wraps modulo 256, which a decoder undoes by adding. The average is taken in
    // int, so 200 and 100 give 150 and the carry is not lost.
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = c[i] - left[i];
        u[i] = c[i] - above[i];
        a[i] = c[i] - static_cast<uint8_t>((left[i] + above[i]) >> 1);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int16_t l = left[i];
        const int16_t b = above[i];
        const int16_t d = aboveLeft[i];
        // These are the distances of the estimate l + b - d from l, b and d, with the common terms
        // cancelled. For l = 10, b = 20, d = 12 the estimate is 18 and the distances are 8, 2 and
        // 6, so b is predicted. Ties must go to l, then b, then d, or decoders would rebuild other
        // bytes. The largest value, 510, fits 16 bits.
        const int16_t pl = static_cast<int16_t>(std::abs(b - d));
        const int16_t pb = static_cast<int16_t>(std::abs(l - d));
        const int16_t pd = static_cast<int16_t>(std::abs(l + b - 2 * d));
        const int16_t predicted = (pl <= pb && pl <= pd) ? l : (pb <= pd ? b : d);
        p[i] = c[i] - static_cast<uint8_t>(predicted);
    }
    // Slot 0 is the unfiltered row, so the candidate buffer for "none" is never touched.
    const uint8_t* rows[5] = {cur, sub, up, avg, pae};
    int best = kNone;
    uint64_t bestCost = UINT64_MAX;
    for (int f = kNone; f <= kPaeth; ++f) {
        const uint64_t rowCost = cost(rows[f], size);
        // The strict comparison lets the lower filter number win a tie.
        if (rowCost < bestCost) {
            bestCost = rowCost;
            best = f;
        }
    }
    out[0] = static_cast<uint8_t>(best);
    std::copy_n(rows[best], size, out + 1);
}

// One image row as RGB or RGBA bytes, from a 32-bit pixel row (0xAARRGGBB).
void unpackRow(const QRgb* pixels, int width, bool alpha, uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const QRgb p = pixels[x];
        *out++ = static_cast<uint8_t>(qRed(p));
        *out++ = static_cast<uint8_t>(qGreen(p));
        *out++ = static_cast<uint8_t>(qBlue(p));
        if (alpha) {
            *out++ = static_cast<uint8_t>(qAlpha(p));
        }
    }
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data.
void appendChunk(QByteArray& png, const char type[4], const uint8_t* data, std::size_t size) {
    uchar length[4];
    qToBigEndian<quint32>(static_cast<quint32>(size), length);
    png.append(reinterpret_cast<const char*>(length), 4);
    // Kept as an offset because the appends that follow may move the array's storage.
    const int typeOffset = static_cast<int>(png.size());
    png.append(type, 4);
    if (size > 0) {
        png.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    const uint32_t crc = libdeflate_crc32(0, png.constData() + typeOffset,
                                          static_cast<std::size_t>(png.size() - typeOffset));
    uchar crcBytes[4];
    qToBigEndian<quint32>(crc, crcBytes);
    png.append(reinterpret_cast<const char*>(crcBytes), 4);
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// Buffers that are written before they are read: no zero-filling.
struct Buffer {
    std::unique_ptr<uint8_t[]> data;
    std::size_t size = 0;

    explicit Buffer(std::size_t capacity) : data(new uint8_t[capacity]), size(capacity) {}
};

// The buffer is allocated for the worst case, then its size is narrowed to the bytes really
// written. A size of 0 means compression failed, and callers must check for it.
Buffer zlibCompress(libdeflate_compressor* compressor, const uint8_t* data, std::size_t size) {
    Buffer out(libdeflate_zlib_compress_bound(compressor, size));
    out.size = libdeflate_zlib_compress(compressor, data, size, out.data.get(), out.size);
    return out;
}

// Says which colours the numbers mean: sRGB unless the picture carries another profile.
void appendColorSpace(QByteArray& png, const QImage& image, libdeflate_compressor* compressor) {
    // Read from the source picture, whose numbers reach the file without any colour conversion.
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) {
        const uint8_t perceptual = 0;
        appendChunk(png, "sRGB", &perceptual, 1);
        return;
    }
    const QByteArray profile = space.iccProfile();
    if (profile.isEmpty()) {
        return;
    }
    // The chunk body is a profile name, its terminating zero, a compression method byte and the
    // zlib-compressed profile.
    QByteArray body("ICC profile");
    body.append('\0');  // end of the name
    body.append('\0');  // deflate
    const Buffer packed = zlibCompress(
        compressor, reinterpret_cast<const uint8_t*>(profile.constData()), profile.size());
    // A profile that cannot be packed is left out, and the picture is still written.
    if (packed.size == 0) {
        return;
    }
    body.append(reinterpret_cast<const char*>(packed.data.get()),
                static_cast<qsizetype>(packed.size));
    appendChunk(png, "iCCP", reinterpret_cast<const uint8_t*>(body.constData()), body.size());
}

// Expects a picture with at least one row and column. Allocation failures leave either as an empty
// result or as an exception that the caller catches.
QByteArray encodeOrThrow(const QImage& image, int level) {
    const bool alpha = image.hasAlphaChannel();
    // Straight (not premultiplied) 32-bit pixels are what a PNG row is made of.
    const QImage pixels =
        image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull()) {
        return {};
    }
    const int width = pixels.width();
    const int height = pixels.height();
    const int bpp = alpha ? 4 : 3;
    const std::size_t rowSize = static_cast<std::size_t>(width) * bpp;

    // Each row takes one extra byte in front for its filter type.
    Buffer filtered((rowSize + 1) * height);
    // Rows are filtered independently of each other, so bands of them go to separate threads.
    const int bandCount = std::clamp(std::min(QThread::idealThreadCount(), height / 64), 1, 8);
    std::vector<std::pair<int, int>> bands;
    for (int band = 0; band < bandCount; ++band) {
        // Each band ends where the next begins, so integer division leaves no gap: 200 rows in 3
        // bands give 0-66, 66-133 and 133-200, end excluded.
        bands.emplace_back(height * band / bandCount, height * (band + 1) / bandCount);
    }
    QtConcurrent::blockingMap(bands, [&](const std::pair<int, int>& band) {
        // The row above the picture's first row counts as all zeros.
        Row previous(rowSize, 0);
        Row current(rowSize);
        // Indexed by filter type; "none" is the row itself and needs no room.
        std::array<Row, 5> candidates;
        for (int filter = kSub; filter <= kPaeth; ++filter) {
            candidates[filter].resize(rowSize);
        }
        // Filters refer to the unfiltered row above, so a later band first unpacks the last row of
        // the band before it. The output is therefore the same for any number of bands.
        if (band.first > 0) {
            unpackRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(band.first - 1)), width,
                      alpha, previous.data());
        }
        for (int y = band.first; y < band.second; ++y) {
            unpackRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), width, alpha,
                      current.data());
            // Row y has its own slot in the shared buffer, so the threads write to separate ranges
            // and need no lock.
            filterRow(current.data(), previous.data(), rowSize, bpp, candidates,
                      filtered.data.get() + static_cast<std::size_t>(y) * (rowSize + 1));
            // The row just filtered becomes the row above; the other buffer is fully overwritten
            // on the next pass.
            std::swap(previous, current);
        }
    });

    // Levels outside 1 to 12 are pulled into the range that libdeflate accepts.
    Compressor compressor(libdeflate_alloc_compressor(std::clamp(level, 1, 12)));
    if (!compressor) {
        return {};
    }
    const Buffer compressed = zlibCompress(compressor.get(), filtered.data.get(), filtered.size);
    const std::size_t compressedSize = compressed.size;
    if (compressedSize == 0) {
        return {};
    }

    QByteArray png;
    // The extra bytes are only a size hint for the small chunks; a large colour profile makes the
    // array grow.
    png.reserve(static_cast<qsizetype>(compressedSize + 128));
    png.append("\x89PNG\r\n\x1a\n", 8);
    uint8_t header[13];
    qToBigEndian<quint32>(static_cast<quint32>(width), header);
    qToBigEndian<quint32>(static_cast<quint32>(height), header + 4);
    header[8] = 8;                // bits per channel
    header[9] = alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = 0;  // deflate, adaptive filtering
    header[12] = 0;               // not interlaced
    // The header must be the first chunk, and the colour chunk has to come before the image data.
    appendChunk(png, "IHDR", header, sizeof header);
    appendColorSpace(png, image, compressor.get());
    // Moderate IDAT chunks keep streaming decoders happy.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    // These are slices of one zlib stream, not separate streams, so they must stay consecutive and
    // in order. A stream of 2.5 MiB becomes chunks of 1, 1 and 0.5 MiB.
    for (std::size_t offset = 0; offset < compressedSize; offset += kChunk) {
        appendChunk(png, "IDAT", compressed.data.get() + offset,
                    std::min(kChunk, compressedSize - offset));
    }
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace

QByteArray PngEncoder::encode(const QImage& image, int level) {
    // Rejects empty pictures early, so the encoder always has a row to filter.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return {};
    }
    try {
        return encodeOrThrow(image, level);
    } catch (const std::exception&) {
        // Out of memory, here or in a filtering thread (which reports it as QUnhandledException).
        return {};
    }
}

}  // namespace tandrel
