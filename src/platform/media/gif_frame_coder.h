#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

#include "platform/media/gif_writer.h"

struct liq_attr;
struct liq_result;

namespace tandrel {

// Turns a run of RGBA pictures into GIF frames that change only what changed. Each scene gets
// its own palette from libimagequant, made when the picture differs a lot from the one that
// started the scene; each frame holds the rectangle around the pixels that changed since they
// were last drawn, error-diffusion dithered, with every unchanged pixel transparent, so that
// still areas keep exactly the pixels they had and dithering does not crawl over them.
class GifFrameCoder {
  public:
    GifFrameCoder(int width, int height);
    ~GifFrameCoder();
    GifFrameCoder(const GifFrameCoder&) = delete;
    GifFrameCoder& operator=(const GifFrameCoder&) = delete;

    // `rgba` holds width × height pixels, rows packed. False when nothing visible changed:
    // the frame before is simply shown longer. `out`'s delay is left as it is.
    bool encode(const uint8_t* rgba, GifWriter::Frame& out);
    // Palettes made so far: one per scene at least.
    int paletteCount() const { return palettes_; }

  private:
    QRect changedRect(const uint8_t* rgba);
    bool startsScene(const uint8_t* rgba) const;
    // A palette for the pixels of patch_ over `rect`.
    void makePalette(const QRect& rect);
    void keepSceneKey(const uint8_t* rgba);
    // Remaps patch_ over `rect` with the scene's palette into `out`.
    void remap(const QRect& rect, GifWriter::Frame& out);
    // The mean squared distance of the drawn pixels from their palette colours.
    double drawnError(const QRect& rect, const GifWriter::Frame& out) const;
    // Gives every unchanged pixel the frame's transparent index, the entry after the palette.
    void keepUnchanged(const QRect& rect, GifWriter::Frame& out) const;

    int width_;
    int height_;
    liq_attr* attr_ = nullptr;
    liq_result* palette_ = nullptr;
    std::vector<uint8_t> shown_;     // the source's pixels as last drawn
    std::vector<uint8_t> changed_;   // 1 where a pixel differs from shown_
    std::vector<uint8_t> sceneKey_;  // a coarse grey copy of the scene's first picture
    std::vector<uint8_t> patch_;     // the rectangle handed to the remapping
    double paletteError_ = -1;       // the drawn error of the palette's first frame
    bool first_ = true;
    int palettes_ = 0;
};

}  // namespace tandrel
