/*
 * Assembles the tall picture from successive grabs, with add() as the way in. The first grab is
 * held whole; the first one that differs from it settles the header and footer bands, and from
 * then on only the rows a scroll uncovered are appended to the body. Between calls, the last rows
 * of the body are the scrolling part of the previous grab and previousHashes_ describes that same
 * grab. Both the check for an unchanged page and the search for the shift rest on this, so the two
 * must advance together. Once closed_ is set nothing more is added, while stripes() and render()
 * still give what was gathered.
 */
#include "platform/capture/scroll_stitcher.h"


#include <algorithm>
#include <cstring>
#include <vector>

namespace tandrel {

namespace {

// Rows that occur more often than this in a grab (blank lines, plain background) say nothing
// about the offset and would make the vote quadratic.
constexpr int kCommonRow = 4;
// Offsets tried pixel by pixel, most votes first.
constexpr int kCandidates = 8;
// A row's fingerprint: four independent multiply-xor lanes over 8-byte words, several times
// faster on a screen row than a general-purpose hash; rows are compared exactly afterwards.
quint64 rowHash(const uchar* bytes, size_t length) {
    constexpr quint64 kPrime = 0x9e3779b97f4a7c15ull;
    // Different seeds, so the same word gives different values in different lanes.
    quint64 lanes[4] = {1, 2, 3, 4};
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            quint64 word;
            std::memcpy(&word, bytes + i + lane * 8, 8);
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
        }
    }
    // Starts from the length and takes the bytes left after the 32-byte blocks: a row of 100 bytes
    // has three blocks and 4 bytes here.
    quint64 tail = length;
    for (; i < length; ++i) {
        tail = (tail ^ bytes[i]) * kPrime;
    }
    quint64 hash = tail;
    for (const quint64 lane : lanes) {
        // A multiplication carries changes only towards higher bits; the shifts bring them back
        // down to the low ones.
        hash = (hash ^ (lane >> 29) ^ lane) * kPrime;
    }
    return hash ^ (hash >> 32);
}

// One row of 32-bit pixels as the 24-bit bytes kept.
void packRow(const QRgb* pixels, uchar* to, int width) {
    for (int x = 0; x < width; ++x, to += 3) {
        to[0] = uchar(pixels[x] >> 16);
        to[1] = uchar(pixels[x] >> 8);
        to[2] = uchar(pixels[x]);
    }
}

// What is kept is stored without the unused alpha byte: three quarters of the memory. Rows
// [top, top + rows) of a 32-bit image, in one allocation.
QImage kept(const QImage& image, int top, int rows) {
    // Rows already packed are copied as they are; other input is read as 32-bit pixels and must
    // have that layout. Zero rows give a null image of height 0, so an absent header or footer
    // simply adds nothing to the total.
    if (image.format() == QImage::Format_RGB888) {
        return image.copy(0, top, image.width(), rows);
    }
    QImage packed(image.width(), rows, QImage::Format_RGB888);
    for (int y = 0; y < rows; ++y) {
        packRow(reinterpret_cast<const QRgb*>(image.constScanLine(top + y)), packed.scanLine(y),
                image.width());
    }
    return packed;
}

QImage kept(const QImage& image) {
    return kept(image, 0, image.height());
}

}  // namespace

ScrollStitcher::ScrollStitcher(int maxHeight) : maxHeight_(std::max(1, maxHeight)) {}

ScrollStitcher::Hashes ScrollStitcher::rowHashes(const QImage& image) {
    Hashes hashes(image.height());
    const size_t bytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        hashes[y] = rowHash(image.constScanLine(y), bytes);
    }
    return hashes;
}

// The count is exact only up to the limit: past it, counting ends at limit + 1. Callers therefore
// only ask whether the result is <= limit.
qint64 ScrollStitcher::differingPixels(const QImage& one, int a, const QImage& other, int b,
                                       int rows, qint64 limit) {
    const int width = one.width();
    qint64 count = 0;
    for (int y = 0; y < rows; ++y) {
        const auto* left = reinterpret_cast<const quint32*>(one.constScanLine(a + y));
        const auto* right = reinterpret_cast<const quint32*>(other.constScanLine(b + y));
        if (std::memcmp(left, right, size_t(width) * 4) == 0) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            // Leaves out the top byte, which carries no colour; the memcmp above includes it and
            // is just a shortcut.
            if ((left[x] ^ right[x]) & 0x00ffffffu) {
                if (++count > limit) {
                    return count;
                }
            }
        }
    }
    return count;
}

// A caret or a spinner is a few hundred pixels at most; anything more is a real difference.
qint64 ScrollStitcher::tolerance(int width, int rows) {
    // One pixel in 500, but at least 64: 1000x800 allows 1600, while 200x100 would give 40 and
    // gets 64.
    return std::max<qint64>(64, qint64(width) * rows / 500);
}

// Needs a body that is not empty and keptRow + rows within bodyHeight_. The search walks back from
// the last stripe: with stripes of 800, 300 and 300 rows, row 600 moves start from 1100 to 800 to
// 0.
qint64 ScrollStitcher::differingFromKept(const QImage& grab, int grabRow, int keptRow,
                                         int rows, qint64 limit) const {
    // Where the stripe holding keptRow starts; the rows asked for are near the end.
    int stripe = int(body_.size()) - 1;
    int start = bodyHeight_ - body_[stripe].height();
    while (start > keptRow && stripe > 0) {
        --stripe;
        start -= body_[stripe].height();
    }
    const int width = grab.width();
    const size_t bytes = size_t(width) * 3;
    std::vector<uchar> row(bytes);  // one row at a time: stays in the cache
    qint64 count = 0;
    for (int y = 0; y < rows; ++y) {
        // The rows compared may run across several stripes, so the next one is entered as soon as
        // this one is used up.
        while (keptRow + y >= start + body_[stripe].height()) {
            start += body_[stripe].height();
            ++stripe;
        }
        const uchar* kept = body_[stripe].constScanLine(keptRow + y - start);
        const uchar* mine = row.data();
        packRow(reinterpret_cast<const QRgb*>(grab.constScanLine(grabRow + y)), row.data(), width);
        if (std::memcmp(mine, kept, bytes) == 0) {
            continue;
        }
        for (size_t x = 0; x < bytes; x += 3) {
            if (mine[x] != kept[x] || mine[x + 1] != kept[x + 1] || mine[x + 2] != kept[x + 2]) {
                if (++count > limit) {
                    return count;
                }
            }
        }
    }
    return count;
}

bool ScrollStitcher::same(const QImage& grab, const Hashes& hashes) const {
    // A grab that moved shares few rows with the previous one at the same place: no need to
    // compare its pixels.
    int sameRows = 0;
    for (int y = 0; y < int(hashes.size()); ++y) {
        sameRows += hashes[y] == previousHashes_[y] ? 1 : 0;
    }
    // With 900 rows, at least 675 must have equal hashes before pixels are compared. A blinking
    // caret touches few rows and passes.
    if (sameRows < int(hashes.size()) * 3 / 4) {
        return false;
    }
    if (!bandsKnown_) {
        const qint64 limit = tolerance(grab.width(), grab.height());
        return differingPixels(first_, 0, grab, 0, grab.height(), limit) <= limit;
    }
    // The header and footer are left out here: the body ends with the previous grab's scrolling
    // rows, and just those are compared.
    const int rows = grab.height() - header_ - footer_;
    const qint64 limit = tolerance(grab.width(), rows);
    return differingFromKept(grab, header_, bodyHeight_ - rows, rows, limit) <= limit;
}

// Settling the bands does not change the height: 900 rows split into 80, 780 and 40 still add up
// to 900.
int ScrollStitcher::height() const {
    if (!bandsKnown_) {
        return first_.height();
    }
    return headerRows_.height() + bodyHeight_ + footerRows_.height();
}

ScrollStitcher::Step ScrollStitcher::add(const QImage& input) {
    if (closed_ || input.isNull()) {
        return closed_ ? Step::Full : Step::NoMatch;
    }
    QImage grab = input.format() == QImage::Format_RGB32 || input.format() == QImage::Format_ARGB32
                      ? input
                      : input.convertToFormat(QImage::Format_RGB32);
    if (grabs_ == 0) {
        ++grabs_;
        width_ = grab.width();
        // A first grab that alone reaches the limit is cut to its top maxHeight_ rows and ends the
        // picture; no bands are looked for.
        if (grab.height() >= maxHeight_) {
            closed_ = true;
            first_ = kept(grab, 0, maxHeight_);
            return Step::Full;
        }
        first_ = grab;
        previousHashes_ = rowHashes(grab);
        return Step::Added;
    }
    if (grab.width() != width_ || grab.height() != int(previousHashes_.size())) {
        return Step::NoMatch;
    }
    const Hashes hashes = rowHashes(grab);
    if (same(grab, hashes)) {
        return Step::Unchanged;
    }
    // Only after same() has ruled out an equal grab: otherwise every row would match in place and
    // the bands would be taken from a page that never moved.
    if (!bandsKnown_) {
        findBands(hashes);
    }
    const int shift = findShift(grab, hashes);
    if (shift <= 0) {
        closed_ = true;
        return Step::NoMatch;
    }
    ++grabs_;
    lastShift_ = shift;
    const int bodyRows = grab.height() - header_ - footer_;
    // Only the lowest rows of the scrolling part are new. With a header of 80, a body of 780 and a
    // shift of 300, they are rows 560 to 859 of the grab.
    const Step step = append(kept(grab, header_ + bodyRows - shift, shift));
    previousHashes_ = hashes;
    return step;
}

// Counts the rows with equal hashes from the top and then from the bottom, never letting the two
// overlap. It runs once; the bands found here hold for all later grabs, and their pixels come from
// the first grab.
void ScrollStitcher::findBands(const Hashes& next) {
    const int rows = int(next.size());
    int top = 0;
    while (top < rows && next[top] == previousHashes_[top]) {
        ++top;
    }
    int bottom = 0;
    while (bottom < rows - top && next[rows - 1 - bottom] == previousHashes_[rows - 1 - bottom]) {
        ++bottom;
    }
    // What scrolls must keep room to be matched.
    const int minBody = std::max(16, rows / 4);
    // The footer gives way first, then the header. Of 900 rows, 225 must scroll: bands of 600 and
    // 200 become 600 and 75, and a top of 700 becomes 675 with no footer.
    if (top + bottom > rows - minBody) {
        bottom = std::max(0, rows - minBody - top);
        top = std::min(top, rows - minBody);
    }
    header_ = std::max(0, top);
    footer_ = bottom;
    bandsKnown_ = true;
    headerRows_ = kept(first_, 0, header_);
    footerRows_ = kept(first_, rows - footer_, footer_);
    const int bodyRows = rows - header_ - footer_;
    body_.append(kept(first_, header_, bodyRows));
    bodyHeight_ = bodyRows;
    first_ = QImage();
}

// Each row of the new grab votes for the distances to equal rows further down in the previous one;
// the distances with most votes are then checked against the kept pixels. Answers 0 when none
// fits, which add() takes as no match.
int ScrollStitcher::findShift(const QImage& next, const Hashes& nextHashes) const {
    const int bodyRows = next.height() - header_ - footer_;
    if (bodyRows <= 0) {
        return 0;
    }
    // The previous rows by hash, in one sorted array: no allocation per row.
    std::vector<std::pair<quint64, int>> where(bodyRows);
    for (int i = 0; i < bodyRows; ++i) {
        where[i] = {previousHashes_[header_ + i], i};
    }
    std::sort(where.begin(), where.end());
    std::vector<int> votes(bodyRows, 0);
    for (int i = 0; i < bodyRows; ++i) {
        const quint64 hash = nextHashes[header_ + i];
        // Row numbers start at 0, so -1 sorts before every entry with this hash and the search
        // lands on the first of them.
        const auto first = std::lower_bound(where.begin(), where.end(),
                                            std::pair<quint64, int>{hash, -1});
        auto last = first;
        while (last != where.end() && last->first == hash) {
            ++last;
        }
        if (last - first > kCommonRow) {
            continue;
        }
        for (auto at = first; at != last; ++at) {
            // Scrolling down moves content up, so only earlier positions below this one count: a
            // row that was at 400 and is now at 100 votes for 300.
            if (at->second > i) {
                ++votes[at->second - i];
            }
        }
    }
    std::vector<int> shifts;
    for (int d = 1; d < bodyRows; ++d) {
        if (votes[d] > 0) {
            shifts.push_back(d);
        }
    }
    // Equal votes go to the smaller shift, which keeps the order the same from run to run.
    std::sort(shifts.begin(), shifts.end(),
              [&](int a, int b) { return votes[a] != votes[b] ? votes[a] > votes[b] : a < b; });
    // An overlap too thin proves little: with 780 scrolling rows at least 78 must overlap, so
    // shifts above 702 are passed over and do not use up a try.
    const int minOverlap = std::max(4, bodyRows / 10);
    int tried = 0;
    for (const int d : shifts) {
        const int overlap = bodyRows - d;
        if (overlap < minOverlap) {
            continue;
        }
        if (++tried > kCandidates) {
            break;
        }
        const qint64 limit = tolerance(next.width(), overlap);
        // With 1400 rows kept and 780 in a grab, the previous one starts at kept row 620. A shift
        // of 300 compares the grab's first 480 scrolling rows with kept rows 920 to 1399.
        const int previousTop = bodyHeight_ - bodyRows;  // the previous grab's first kept row
        if (differingFromKept(next, header_, previousTop + d, overlap, limit) <= limit) {
            return d;
        }
    }
    return 0;
}

// The room left already allows for the header and footer. Rows that fill it exactly also close the
// picture; if there are too many, the upper ones are kept, as they join on to the body.
ScrollStitcher::Step ScrollStitcher::append(const QImage& rows) {
    const int room = maxHeight_ - height();
    if (rows.height() >= room) {
        closed_ = true;
        if (room > 0) {
            body_.append(rows.copy(0, 0, width_, room));
            bodyHeight_ += room;
        }
        return Step::Full;
    }
    body_.append(rows);
    bodyHeight_ += rows.height();
    return Step::Added;
}

QList<QImage> ScrollStitcher::stripes() const {
    if (!bandsKnown_) {
        return first_.isNull() ? QList<QImage>{} : QList<QImage>{first_};
    }
    QList<QImage> all;
    if (!headerRows_.isNull() && headerRows_.height() > 0) {
        all.append(headerRows_);
    }
    all.append(body_);
    if (!footerRows_.isNull() && footerRows_.height() > 0) {
        all.append(footerRows_);
    }
    return all;
}

QImage ScrollStitcher::render() const {
    const QList<QImage> parts = stripes();
    if (parts.isEmpty()) {
        return {};
    }
    QImage whole(width_, height(), QImage::Format_RGB888);
    int y = 0;
    for (const QImage& part : parts) {
        const QImage rows = kept(part);
        for (int row = 0; row < rows.height(); ++row) {
            // Copies the pixel bytes only, since scan lines can have padding after them.
            std::memcpy(whole.scanLine(y + row), rows.constScanLine(row), size_t(width_) * 3);
        }
        y += rows.height();
    }
    return whole.convertToFormat(QImage::Format_RGB32);
}

}  // namespace tandrel
