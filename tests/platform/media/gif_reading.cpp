/*
 * Walks a GIF from signature to trailer and records the size, loop count and per-frame settings
 * without decompressing pixels. The Cursor steps through the bytes and reports a premature end as
 * -1 or false, which read() turns into a problem text. A control block only prepares the next
 * frame, which is stored once its image data has been passed.
 */
#include "gif_reading.h"

namespace tandrel::testing {

namespace {

// Keeps a reference to the bytes, so they must outlive it.
class Cursor {
  public:
    explicit Cursor(const QByteArray& bytes) : bytes_(bytes) {}
    bool has(int count) const { return at_ + count <= bytes_.size(); }
    int byte() { return has(1) ? uchar(bytes_[at_++]) : -1; }
    // Low byte first: 0x40 0x01 gives 64 + 256 = 320. Either byte missing makes the whole value
    // -1.
    int word() {
        const int low = byte();
        const int high = byte();
        return low < 0 || high < 0 ? -1 : low | (high << 8);
    }
    // Near the end the part comes out shorter, but the position still advances by the full count.
    // The next byte() then returns -1, so skipped data that is cut off is noticed there.
    QByteArray take(int count) {
        const QByteArray part = bytes_.mid(at_, count);
        at_ += count;
        return part;
    }
    // The data sub-blocks up to their terminator, joined.
    bool subBlocks(QByteArray* joined) {
        // Each block is a length byte and that many bytes, and length 0 ends the chain: 3 a b c 2
        // d e 0 joins to "abcde". With a null target the data is only skipped.
        for (;;) {
            const int size = byte();
            if (size < 0 || !has(size)) {
                return false;
            }
            if (size == 0) {
                return true;
            }
            const QByteArray block = take(size);
            if (joined != nullptr) {
                joined->append(block);
            }
        }
    }

  private:
    const QByteArray& bytes_;
    int at_ = 0;
};

}  // namespace

GifReading GifReading::read(const QByteArray& bytes) {
    GifReading reading;
    Cursor in(bytes);
    const QByteArray signature = in.take(6);
    if (signature != "GIF89a" && signature != "GIF87a") {
        reading.problem = QStringLiteral("no GIF signature");
        return reading;
    }
    reading.width = in.word();
    reading.height = in.word();
    const int packed = in.byte();
    in.take(2);
    // One check covers the width and height too: they come earlier, so if either is cut off this
    // byte is missing as well.
    if (packed < 0) {
        reading.problem = QStringLiteral("short screen descriptor");
        return reading;
    }
    if (packed & 0x80) {
        // The low three bits give the palette size as 2 << n colours of three bytes: n = 1 skips
        // 12 bytes, n = 7 skips 768.
        in.take(3 * (2 << (packed & 7)));
    }
    Frame next;
    for (;;) {
        const int kind = in.byte();
        // The trailer is the only way to ok. A file that ends without it yields kind -1 and is
        // reported as an unknown block.
        if (kind == 0x3B) {
            reading.ok = true;
            return reading;
        }
        if (kind == 0x21) {
            const int label = in.byte();
            QByteArray data;
            if (label == 0xF9) {
                const int size = in.byte();
                const QByteArray block = in.take(size);
                if (size != 4 || block.size() != 4 || !in.subBlocks(nullptr)) {
                    reading.problem = QStringLiteral("bad control block");
                    return reading;
                }
                // Disposal sits in bits 2 to 4 and the transparency flag in bit 0: 0x09 means
                // disposal 2 with a transparent colour. The delay is stored low byte first.
                next.disposal = (uchar(block[0]) >> 2) & 7;
                next.delay = uchar(block[1]) | (uchar(block[2]) << 8);
                next.transparent = (block[0] & 1) ? uchar(block[3]) : -1;
                continue;
            }
            if (!in.subBlocks(&data)) {
                reading.problem = QStringLiteral("bad extension");
                return reading;
            }
            // Joined, the 11-byte name is followed by the sub-block id at index 11 and the loop
            // count at 12 and 13, hence at least 14 bytes. Other extensions are skipped.
            if (label == 0xFF && data.startsWith("NETSCAPE2.0") && data.size() >= 14 &&
                data[11] == 1) {
                reading.loopCount = uchar(data[12]) | (uchar(data[13]) << 8);
            }
            continue;
        }
        if (kind == 0x2C) {
            const int x = in.word();
            const int y = in.word();
            const int w = in.word();
            const int h = in.word();
            const int flags = in.byte();
            if (flags < 0) {
                reading.problem = QStringLiteral("short image descriptor");
                return reading;
            }
            next.rect = QRect(x, y, w, h);
            next.localPalette = flags & 0x80;
            if (next.localPalette) {
                in.take(3 * (2 << (flags & 7)));
            }
            in.byte();  // LZW code size
            if (!in.subBlocks(nullptr)) {
                reading.problem = QStringLiteral("short image data");
                return reading;
            }
            reading.frames.push_back(next);
            // Cleared so that a frame without its own control block doesn't inherit the delay or
            // transparency of the one before.
            next = Frame();
            continue;
        }
        reading.problem = QStringLiteral("unknown block %1").arg(kind);
        return reading;
    }
}

}  // namespace tandrel::testing
