#include "platform/text/text_picture_prep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tandrel {

namespace {

// Screen text reads best with capitals about this many pixels high.
constexpr int kWantedLineHeight = 32;
// Tiles whose ground is judged on its own: small enough for a panel or a terminal inside a
// light window, large enough to hold more ground than text.
constexpr int kTile = 24;

// The most common grey of a tile (in steps of 8): its ground.
int groundOf(const QImage& grey, int x0, int y0, int x1, int y1) {
    std::array<int, 32> counts{};
    for (int y = y0; y < y1; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = x0; x < x1; ++x) {
            ++counts[row[x] >> 3];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    return static_cast<int>(most - counts.begin()) * 8 + 4;
}

}  // namespace

QImage TextPicturePrep::darkTextOnLight(const QImage& grey) {
    const int w = grey.width();
    const int h = grey.height();
    const int tilesX = (w + kTile - 1) / kTile;
    const int tilesY = (h + kTile - 1) / kTile;
    std::vector<int> ground(static_cast<size_t>(tilesX) * tilesY);
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            ground[ty * tilesX + tx] = groundOf(grey, tx * kTile, ty * kTile,
                                                std::min(w, (tx + 1) * kTile),
                                                std::min(h, (ty + 1) * kTile));
        }
    }
    // A tile that is mostly text has no clear ground of its own: it takes the darkness its
    // neighbours agree on (a 3 x 3 majority), so a line of text is not cut in two.
    QImage out(w, h, QImage::Format_Grayscale8);
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            int dark = 0;
            int all = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = tx + dx;
                    const int ny = ty + dy;
                    if (nx < 0 || ny < 0 || nx >= tilesX || ny >= tilesY) {
                        continue;
                    }
                    const int weight = dx == 0 && dy == 0 ? 2 : 1;
                    all += weight;
                    dark += ground[ny * tilesX + nx] < 128 ? weight : 0;
                }
            }
            const bool invert = 2 * dark > all;
            const int x1 = std::min(w, (tx + 1) * kTile);
            const int y1 = std::min(h, (ty + 1) * kTile);
            for (int y = ty * kTile; y < y1; ++y) {
                const uchar* in = grey.constScanLine(y);
                uchar* row = out.scanLine(y);
                for (int x = tx * kTile; x < x1; ++x) {
                    row[x] = invert ? static_cast<uchar>(255 - in[x]) : in[x];
                }
            }
        }
    }
    return out;
}

int TextPicturePrep::typicalLineHeight(const QImage& grey) {
    // Rows holding ink (clearly darker than the row's own light) form the lines.
    std::vector<int> heights;
    int run = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        int lightest = 0;
        int darkest = 255;
        for (int x = 0; x < grey.width(); ++x) {
            lightest = std::max<int>(lightest, row[x]);
            darkest = std::min<int>(darkest, row[x]);
        }
        if (lightest - darkest > 60) {
            ++run;
        } else {
            if (run >= 4) {
                heights.push_back(run);
            }
            run = 0;
        }
    }
    if (run >= 4) {
        heights.push_back(run);
    }
    if (heights.empty()) {
        return 0;
    }
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

TextPicturePrep::Prepared TextPicturePrep::prepare(const QImage& picture) {
    Prepared prepared;
    const QImage grey = darkTextOnLight(picture.convertToFormat(QImage::Format_Grayscale8));
    const int lineHeight = typicalLineHeight(grey);
    double scale = 1.0;
    if (lineHeight > 0 && lineHeight < kWantedLineHeight) {
        scale = std::min(4.0, static_cast<double>(kWantedLineHeight) / lineHeight);
    }
    const double pixels = static_cast<double>(grey.width()) * grey.height();
    scale = std::min(scale, std::max(1.0, std::sqrt(kMostPixels / std::max(1.0, pixels))));
    if (scale < 1.25) {
        prepared.image = grey;
        return prepared;
    }
    const QSize size(qRound(grey.width() * scale), qRound(grey.height() * scale));
    prepared.image = grey.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    prepared.scale = static_cast<double>(size.width()) / grey.width();
    return prepared;
}

}  // namespace tandrel
