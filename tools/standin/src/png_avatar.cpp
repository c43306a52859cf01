/*
 * Draws a round avatar and writes it as a PNG without a compression library. render takes three
 * colours from the digest of the seed, so the same seed and size give the same picture, and fills
 * an RGB buffer; encode wraps that buffer in a zlib stream of stored blocks and puts it between
 * the header and end chunks. The result is about as large as the raw pixels.
 */
#include "png_avatar.h"

#include <array>
#include <cstdint>

#include "crypto.h"

namespace tandrel::standin {

namespace {

std::uint32_t crc32(const std::string& data) {
    // The table is built once, on first use. For n = 128, seven shifts bring the bit down to 1 and
    // the eighth step gives 0xedb88320.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (unsigned char byte : data) c = table[(c ^ byte) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void putBigEndian(std::string& out, std::uint32_t value) {
    // Most significant byte first, as PNG requires: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum also covers the four type letters.
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type) + data;
    png += typed;
    putBigEndian(png, crc32(typed));
}

}  // namespace

std::string PngAvatar::render(const std::string& seed, int size) {
    std::string digest = Crypto::sha256(seed);
    unsigned char red = static_cast<unsigned char>(64 + digest[0] % 128);
    unsigned char green = static_cast<unsigned char>(64 + digest[1] % 128);
    unsigned char blue = static_cast<unsigned char>(64 + digest[2] % 128);
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(size * size * 3));
    // For size 96 the centre is 47.5, between two pixels, which keeps the disc symmetric.
    double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x - centre;
            double dy = y - centre;
            double distance = dx * dx + dy * dy;
            double radius = size / 2.0;
            // Squared distances are compared, which saves a square root. For size 96 the ring
            // starts beyond 38.4 pixels and the disc ends at 48.
            bool ring = distance > (radius * 0.8) * (radius * 0.8);
            bool outside = distance > radius * radius;
            auto light = [&](unsigned char c) {
                // Outside the disc is white, and the ring is halfway to white: a value of 100
                // becomes 177.
                return static_cast<char>(outside ? 255 : ring ? (c + 255) / 2 : c);
            };
            rgb.push_back(light(red));
            rgb.push_back(light(green));
            rgb.push_back(light(blue));
        }
    }
    return encode(rgb, size, size);
}

std::string PngAvatar::encode(const std::string& rgb, int width, int height) {
    std::string raw;
    std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        // PNG puts a filter byte before each row, so a 96-pixel row takes 1 + 288 bytes and the
        // whole picture 27744.
        raw += rgb.substr(static_cast<std::size_t>(y) * stride, stride);
    }
    // zlib stream of stored (uncompressed) deflate blocks.
    std::string zlib = "\x78\x01";
    // A stored block has a 16-bit length, so longer data is split at 65535 bytes.
    for (std::size_t offset = 0; offset < raw.size(); offset += 65535) {
        std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        // The low bit marks the last block; the two type bits above it stay 0 for "stored".
        zlib.push_back(offset + length == raw.size() ? '\x01' : '\x00');
        // Length and then its complement, both low byte first: 27744 is 0x6c60 and gives 60 6c 9f
        // 93.
        zlib.push_back(static_cast<char>(length & 0xff));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xff));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xff));
        zlib += raw.substr(offset, length);
    }
    // Adler-32 over the unpacked bytes, which ends a zlib stream. A single byte 5 would give a = 6
    // and b = 6.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Unlike the block lengths, this checksum is stored high byte first.
    putBigEndian(zlib, (b << 16) | a);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the text contains zero bytes, where a plain C string
    // would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace tandrel::standin
