#include "platform/media/gif_frame_coder.h"

#include <algorithm>
#include <cstdlib>

#include "libload/imagequant_api.h"
#include "platform/media/media_job.h"

namespace tandrel {

namespace {

// A pixel counts as changed when its channels differ by more than this in all: the encoder's
// noise on a still picture stays below it.
constexpr int kNoise = 9;
// The scene test looks at one pixel in kGrid × kGrid; a new scene starts when more than
// kSceneShare of them moved by more than kSceneStep grey levels from the scene's first picture.
constexpr int kGrid = 8;
constexpr int kSceneStep = 24;
constexpr double kSceneShare = 0.35;
// A palette is made again when the error of a frame's drawn pixels grows past this many times
// the error of the first frame drawn with it.
constexpr double kStaleError = 1.25;

int grey(const uint8_t* pixel) {
    return (pixel[0] * 77 + pixel[1] * 150 + pixel[2] * 29) >> 8;
}

}  // namespace

GifFrameCoder::GifFrameCoder(int width, int height)
    : width_(width),
      height_(height),
      shown_(size_t(width) * size_t(height) * 4),
      changed_(size_t(width) * size_t(height)) {
    QString missing;
    if (loadImagequant(&missing) == nullptr) {
        throw MediaJobError(missing);
    }
    attr_ = imagequant().liq_attr_create();
    if (attr_ == nullptr) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    // The last of 256 entries is "leave the pixel as it is".
    imagequant().liq_set_max_colors(attr_, 255);
    imagequant().liq_set_quality(attr_, 0, 100);
    imagequant().liq_set_speed(attr_, 5);
}

GifFrameCoder::~GifFrameCoder() {
    if (palette_ != nullptr) {
        imagequant().liq_result_destroy(palette_);
    }
    if (attr_ != nullptr) {
        imagequant().liq_attr_destroy(attr_);
    }
}

QRect GifFrameCoder::changedRect(const uint8_t* rgba) {
    int left = width_;
    int right = -1;
    int top = height_;
    int bottom = -1;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* now = rgba + size_t(y) * width_ * 4;
        const uint8_t* was = shown_.data() + size_t(y) * width_ * 4;
        uint8_t* mark = changed_.data() + size_t(y) * width_;
        for (int x = 0; x < width_; ++x, now += 4, was += 4) {
            const int difference =
                std::abs(now[0] - was[0]) + std::abs(now[1] - was[1]) + std::abs(now[2] - was[2]);
            const bool changed = first_ || difference > kNoise;
            mark[x] = changed;
            if (changed) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool GifFrameCoder::startsScene(const uint8_t* rgba) const {
    if (sceneKey_.empty()) {
        return true;
    }
    int moved = 0;
    int samples = 0;
    size_t at = 0;
    for (int y = 0; y < height_; y += kGrid) {
        for (int x = 0; x < width_; x += kGrid, ++at) {
            const int level = grey(rgba + (size_t(y) * width_ + x) * 4);
            moved += std::abs(level - sceneKey_[at]) > kSceneStep ? 1 : 0;
            ++samples;
        }
    }
    return moved > kSceneShare * samples;
}

void GifFrameCoder::keepSceneKey(const uint8_t* rgba) {
    sceneKey_.clear();
    for (int y = 0; y < height_; y += kGrid) {
        for (int x = 0; x < width_; x += kGrid) {
            sceneKey_.push_back(uint8_t(grey(rgba + (size_t(y) * width_ + x) * 4)));
        }
    }
}

void GifFrameCoder::makePalette(const QRect& rect) {
    // From the pixels about to be drawn: colours that stay on screen are drawn already.
    liq_image* image =
        imagequant().liq_image_create_rgba(attr_, patch_.data(), rect.width(), rect.height(), 0);
    if (image == nullptr) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    liq_result* result = nullptr;
    const liq_error error = imagequant().liq_image_quantize(image, attr_, &result);
    imagequant().liq_image_destroy(image);
    if (error != LIQ_OK || result == nullptr) {
        throw MediaJobError(QStringLiteral("No palette could be made for the GIF (error %1).")
                                .arg(int(error)));
    }
    imagequant().liq_set_dithering_level(result, 1.0f);
    if (palette_ != nullptr) {
        imagequant().liq_result_destroy(palette_);
    }
    palette_ = result;
    paletteError_ = -1;
    ++palettes_;
}

bool GifFrameCoder::encode(const uint8_t* rgba, GifWriter::Frame& out) {
    const QRect rect = changedRect(rgba);
    if (rect.isEmpty()) {
        return false;
    }
    const bool scene = first_ || startsScene(rgba);
    if (scene) {
        keepSceneKey(rgba);
    }
    first_ = false;

    // The rectangle as it will look: changed pixels as they are now, the others as they show.
    // The remapping sees no transparency (its palettes would get half-transparent entries a
    // GIF cannot show); unchanged pixels become transparent after it.
    patch_.resize(size_t(rect.width()) * rect.height() * 4);
    uint8_t* target = patch_.data();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const size_t row = size_t(y) * width_;
        for (int x = rect.left(); x <= rect.right(); ++x, target += 4) {
            uint8_t* shown = shown_.data() + (row + x) * 4;
            if (changed_[row + x]) {
                const uint8_t* source = rgba + (row + x) * 4;
                std::copy(source, source + 3, shown);
            }
            std::copy(shown, shown + 3, target);
            target[3] = 255;
        }
    }
    if (scene) {
        makePalette(rect);
    }
    remap(rect, out);
    // The palette no longer fits what is drawn (the colours moved on while no single frame
    // changed much): a new one from this frame's pixels.
    double error = drawnError(rect, out);
    if (paletteError_ >= 0 && error > paletteError_ * kStaleError + 1.0) {
        makePalette(rect);
        remap(rect, out);
        error = drawnError(rect, out);
    }
    if (paletteError_ < 0) {
        paletteError_ = error;
    }
    keepUnchanged(rect, out);
    return true;
}

void GifFrameCoder::remap(const QRect& rect, GifWriter::Frame& out) {
    liq_image* image =
        imagequant().liq_image_create_rgba(attr_, patch_.data(), rect.width(), rect.height(), 0);
    if (image == nullptr) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    out.indices.resize(size_t(rect.width()) * rect.height());
    const liq_error error = imagequant().liq_write_remapped_image(
        palette_, image, out.indices.data(), out.indices.size());
    imagequant().liq_image_destroy(image);
    if (error != LIQ_OK) {
        throw MediaJobError(QStringLiteral("A GIF frame could not be made (error %1).")
                                .arg(int(error)));
    }
    const liq_palette* palette = imagequant().liq_get_palette(palette_);
    out.rect = rect;
    out.palette.resize(palette->count);
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& color = palette->entries[i];
        out.palette[i] = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    }
}

double GifFrameCoder::drawnError(const QRect& rect, const GifWriter::Frame& out) const {
    double sum = 0;
    size_t count = 0;
    const uint8_t* index = out.indices.data();
    const uint8_t* pixel = patch_.data();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uint8_t* mark = changed_.data() + size_t(y) * width_;
        for (int x = rect.left(); x <= rect.right(); ++x, ++index, pixel += 4) {
            if (!mark[x] || *index >= out.palette.size()) {
                continue;
            }
            const uint32_t colour = out.palette[*index];
            const int r = int(colour >> 16 & 0xff) - pixel[0];
            const int g = int(colour >> 8 & 0xff) - pixel[1];
            const int b = int(colour & 0xff) - pixel[2];
            sum += r * r + g * g + b * b;
            ++count;
        }
    }
    return count == 0 ? 0 : sum / double(count);
}

void GifFrameCoder::keepUnchanged(const QRect& rect, GifWriter::Frame& out) const {
    out.transparent = int(out.palette.size());
    out.palette.push_back(0);
    uint8_t* index = out.indices.data();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uint8_t* mark = changed_.data() + size_t(y) * width_;
        for (int x = rect.left(); x <= rect.right(); ++x, ++index) {
            if (!mark[x]) {
                *index = uint8_t(out.transparent);
            }
        }
    }
}

}  // namespace tandrel
