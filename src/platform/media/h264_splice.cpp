/*
 * Converts between two framings of H.264 units: the constructor reads the parameter sets out of an
 * avcC record, and fromAnnexB() turns start-code output into length-prefixed units. Both write
 * through appendUnit(), with the length size the record gives, so their results can sit in the
 * same track.
 */
#include "platform/media/h264_splice.h"

namespace tandrel {

H264Splice::H264Splice(const uint8_t* data, int size) {
    // configurationVersion 1, profile, compatibility, level, 6 bits + lengthSizeMinusOne.
    if (data == nullptr || size < 7 || data[0] != 1) {
        return;
    }
    const int lengthSize = (data[4] & 0x3) + 1;
    if (lengthSize == 3) {
        return;
    }
    int at = 5;
    QByteArray sets;
    for (int list = 0; list < 2; ++list) {
        if (at >= size) {
            return;
        }
        // The first list holds the sequence sets, counted in the low five bits (0xE1 means one);
        // the second holds the picture sets, counted in a whole byte.
        const int count = list == 0 ? (data[at] & 0x1f) : data[at];
        ++at;
        for (int i = 0; i < count; ++i) {
            if (at + 2 > size) {
                return;
            }
            const int unitSize = (data[at] << 8) | data[at + 1];
            at += 2;
            if (unitSize == 0 || at + unitSize > size) {
                return;
            }
            lengthSize_ = lengthSize;
            appendUnit(sets, data + at, unitSize);
            at += unitSize;
        }
    }
    if (sets.isEmpty()) {
        lengthSize_ = 0;
        return;
    }
    lengthSize_ = lengthSize;
    parameterSets_ = sets;
}

void H264Splice::appendUnit(QByteArray& out, const uint8_t* unit, int size) const {
    // Big-endian length: with four bytes, a unit of 300 bytes is preceded by 00 00 01 2C.
    for (int shift = (lengthSize_ - 1) * 8; shift >= 0; shift -= 8) {
        out.append(char((size >> shift) & 0xff));
    }
    out.append(reinterpret_cast<const char*>(unit), size);
}

QByteArray H264Splice::fromAnnexB(const uint8_t* data, int size) const {
    QByteArray out;
    out.reserve(size + 16);
    // Positions just past each start code (00 00 01, or 00 00 00 01).
    auto nextStart = [&](int from) {
        // Gives the index where 00 00 01 begins, or `size` when none is left; the loop below skips
        // the three bytes itself.
        for (int i = from; i + 2 < size; ++i) {
            if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
                return i;
            }
        }
        return size;
    };
    // With four-byte lengths, 00 00 00 01 67 42 00 00 00 01 68 starts at 1; the next code is at 7,
    // the zero at 6 is trimmed, and the result is 00 00 00 02 67 42 00 00 00 01 68. Trimming loses
    // nothing, as an H.264 unit never ends in a zero byte.
    int start = nextStart(0);
    while (start < size) {
        const int unit = start + 3;
        int next = nextStart(unit);
        int end = next;
        // A four-byte start code's leading zero and trailing zero bytes are not the unit's.
        while (end > unit && data[end - 1] == 0) {
            --end;
        }
        if (end > unit) {
            appendUnit(out, data + unit, end - unit);
        }
        start = next;
    }
    return out;
}

}  // namespace tandrel
